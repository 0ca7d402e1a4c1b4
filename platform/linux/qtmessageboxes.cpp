// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <memory>

#include "platform/messageboxes.h"

namespace memlet {
namespace {

// When a box closes, window managers (openbox, xfwm4) give the focus to another program's
// window rather than to ours, which then is never told that it lost it. So the window that had
// the keys asks for them back while the box is still up: the box then closes without the
// focus, and nothing falls back elsewhere.
class ReturningBox final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;
    QPointer<QWidget> origin;
    bool giveBack = true;

    void setVisible(bool visible) override {
        if (!visible && isVisible() && giveBack && origin && origin->isVisible())
            origin->activateWindow();
        QMessageBox::setVisible(visible);
    }
};

}  // namespace

class QtMessageBoxes final : public MessageBoxes {
  public:
    Answer warning(QWidget* parent, const QString& title, const QString& text) override {
        return show(QMessageBox::Warning, parent, title, text);
    }
    void error(QWidget* parent, const QString& title, const QString& text) override {
        show(QMessageBox::Critical, parent, title, text);
    }
    void notice(QWidget* parent, const QString& title, const QString& text) override {
        if (closed_) {
            std::fprintf(stderr, "memlet: %s: %s\n", qPrintable(title), qPrintable(text));
            return;
        }
        // Not modal and never focused: a key the user types next still goes to the editor.
        auto* box =
            new ReturningBox(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
        box->giveBack = false;
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->setWindowModality(Qt::NonModal);
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        open_.append(box);
        box->show();
    }
    void closeAll() override {
        closed_ = true;
        for (const QPointer<ReturningBox>& box : open_)
            if (box) {
                box->giveBack = false;
                box->done(QMessageBox::NoButton);
            }
    }

  private:
    Answer show(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                const QString& text) {
        if (closed_) {
            std::fprintf(stderr, "memlet: %s: %s\n", qPrintable(title), qPrintable(text));
            return Answer::NotShown;
        }
        ReturningBox box(icon, title, text, QMessageBox::Ok, parent);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        // Where the user was: a box that came while they worked elsewhere gives no focus back.
        box.origin = QApplication::activeWindow();
        open_.append(&box);
        const int answer = box.exec();
        open_.removeAll(&box);
        if (closed_) {
            std::fprintf(stderr, "memlet: %s: %s\n", qPrintable(title), qPrintable(text));
            return Answer::NotShown;
        }
        return answer == QMessageBox::Ok ? Answer::Ok : Answer::NotShown;
    }

    QList<QPointer<ReturningBox>> open_;
    bool closed_ = false;
};

std::unique_ptr<MessageBoxes> makeQtMessageBoxes() { return std::make_unique<QtMessageBoxes>(); }

}  // namespace memlet
