// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "notes/view/lookpanel.h"
#include "platform/testing/testplatform.h"
#include "ui/mainwindow.h"
#include "ui/optionspage.h"

namespace memlet::testing {

// Sets an environment variable for as long as it lives, then puts the old value back.
class ScopedEnv final {
  public:
    ScopedEnv(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A program folder of its own, the platform doubles and the whole main window.
class FormFixture : public ::testing::Test {
  protected:
    FormFixture();
    ~FormFixture() override;

    // Builds the window and starts it as the program does, until the start is over.
    MainWindow& start(const QStringList& arguments = {}, StartOptions options = {});
    // Starts another window (a second copy) as the program does, until its start is over.
    static void startAndWait(MainWindow& form, StartOptions options = {});
    // Slides the started window in, as a click on the grip would.
    void slideIn();
    // Ends the window as the program's end would (FormDestroy, then destruction).
    void stop();

    QString dir() const { return dir_.path(); }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QByteArray readFile(const QString& relative) const;
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    bool exists(const QString& relative) const;
    QByteArray settingsBytes() const { return readFile(QStringLiteral("memlet.ini")); }
    // The settings file's bytes as a start with them would find them.
    void writeSettings(const QByteArray& entries) const {
        writeFile(QStringLiteral("memlet.ini"), "[Options]\r\n" + entries);
    }

    // A control by its designed name. The controls that the window builds at their first
    // showing are built here, as that showing builds them, when they are not yet.
    template <class W>
    W* control(const char* name) {
        const QString designed = QString::fromLatin1(name);
        W* w = form_->findChild<W*>(designed);
        if (!w && form_->started()) {
            form_->optionsPage().build();
            form_->lookPanel().build();
            w = form_->findChild<W*>(designed);
        }
        EXPECT_NE(w, nullptr) << "no control " << name;
        return w;
    }

    // Puts at `relative` a file that exists and that nobody, root included, can open: a socket.
    void makeUnopenable(const QString& relative);

    // The user moves through the closed notes list with an arrow key.
    void arrowInList(Qt::Key key);
    // The invariant between handlers: the selected entry is the current note with its paths,
    // and the editor is enabled exactly then (its own state: a locked tab control greys it too).
    void expectInvariant(const char* where);

    // Lets queued events run, as the main loop would between user actions.
    static void settle();

    QTemporaryDir dir_;
    TestPlatform doubles_;
    std::unique_ptr<MainWindow> form_;
    std::vector<int> sockets_;
};

}  // namespace memlet::testing
