// SPDX-License-Identifier: GPL-3.0-or-later
#include "formfixture.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <cstring>

#include "dock/dock.h"
#include "notes/model/notesmodel.h"

namespace memlet::testing {

namespace {
// Runs the whole main window in a temporary program folder and gives tests the steps to start,
// use, check and end it. The constructor leaves an empty settings file there, start builds the
// window and waits for its start to end, and stop destroys it. running points to the living
// fixture, so that the static settle can reach its window and have pending notes written before a
// test reads the disk.
FormFixture* running = nullptr;
}  // namespace

FormFixture::FormFixture() : doubles_(makeTestPlatform(dir_.path())) {
    running = this;
    // A program that ran before: the very first start (no settings file) slides the window in.
    writeFile(QStringLiteral("memlet.ini"), QByteArray());
}

FormFixture::~FormFixture() {
    // Ends a window that the test left open; after an explicit stop it returns at once.
    stop();
    running = nullptr;
    for (int fd : sockets_) ::close(fd);
}

void FormFixture::makeUnopenable(const QString& relative) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path(relative));
    // Strictly less, so that the zeroed address keeps a terminating NUL after the path.
    ASSERT_LT(static_cast<std::size_t>(p.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, p.constData(), static_cast<std::size_t>(p.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    sockets_.push_back(fd);
}

MainWindow& FormFixture::start(const QStringList& arguments, StartOptions options) {
    form_ = std::make_unique<MainWindow>(doubles_.platform, arguments);
    startAndWait(*form_, std::move(options));
    return *form_;
}

void FormFixture::startAndWait(MainWindow& form, StartOptions options) {
    form.start(std::move(options));
    // The rest of the start runs in the event loop once the strip is drawn.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.started(); }, 5000)) << "the start never ended";
    settle();
}

void FormFixture::slideIn() {
    Dock& dock = form_->dock();
    dock.TogglePanel(dock.PanelShown);
    settle();
}

void FormFixture::stop() {
    if (!form_) return;
    form_->FormDestroy();
    form_.reset();
    MemoryInstanceLock::releaseAll();
    settle();
}

// A missing file and an empty one both give an empty result; exists tells them apart.
QByteArray FormFixture::readFile(const QString& relative) const {
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void FormFixture::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString p = path(relative);
    // Opening for writing does not create folders, so a path such as Data/x.note gets its parents
    // first.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

bool FormFixture::exists(const QString& relative) const {
    return QFileInfo::exists(path(relative));
}

void FormFixture::arrowInList(Qt::Key key) {
    QWidget* list = control<QWidget>("NotesNamesList");
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, key);
    settle();
}

void FormFixture::expectInvariant(const char* where) {
    const CurrentNoteRecord& note = form_->notesModel().CurrentNote;
    // Qt sets this attribute when the control itself is disabled, while isEnabled is also false
    // under a disabled parent.
    const bool editorEnabled = !control<QWidget>("Note")->testAttribute(Qt::WA_ForceDisabled);
    const QComboBox* list = control<QComboBox>("NotesNamesList");
    const int i = list->currentIndex();
    if (i < 0) {
        EXPECT_TRUE(note.name.isEmpty()) << where;
        EXPECT_TRUE(note.NotePath.isEmpty()) << where;
        EXPECT_TRUE(note.LookPath.isEmpty()) << where;
        EXPECT_FALSE(editorEnabled) << where;
    } else {
        // With "Shopping" selected, the paths have to be Data/Shopping.note and Data/Shopping.ini
        // in the test's folder.
        const QString name = list->itemText(i);
        EXPECT_EQ(note.name, name) << where;
        EXPECT_EQ(note.NotePath, path("Data/" + name + ".note")) << where;
        EXPECT_EQ(note.LookPath, path("Data/" + name + ".ini")) << where;
        EXPECT_TRUE(editorEnabled) << where;
    }
}

void FormFixture::settle() {
    // The notes are written off the window's thread: what a test reads next is on disk.
    if (running && running->form_) running->form_->notesModel().finishWrites();
    // Handling one event can queue others, so a few passes are made; a longer chain may still have
    // events left.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace memlet::testing
