// SPDX-License-Identifier: GPL-3.0-or-later
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <memory>

#include "platform/messageboxes.h"

namespace memlet {

class QtMessageBoxes final : public MessageBoxes {
  public:
    Answer warning(QWidget* parent, const QString& title, const QString& text) override {
        return show(QMessageBox::Warning, parent, title, text);
    }
    void error(QWidget* parent, const QString& title, const QString& text) override {
        show(QMessageBox::Critical, parent, title, text);
    }
    void closeAll() override {
        closed_ = true;
        for (const QPointer<QMessageBox>& box : open_)
            if (box) box->done(QMessageBox::NoButton);
    }

  private:
    Answer show(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                const QString& text) {
        if (closed_) {
            std::fprintf(stderr, "memlet: %s: %s\n", qPrintable(title), qPrintable(text));
            return Answer::NotShown;
        }
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        open_.append(&box);
        const int answer = box.exec();
        open_.removeAll(&box);
        if (closed_) {
            std::fprintf(stderr, "memlet: %s: %s\n", qPrintable(title), qPrintable(text));
            return Answer::NotShown;
        }
        return answer == QMessageBox::Ok ? Answer::Ok : Answer::NotShown;
    }

    QList<QPointer<QMessageBox>> open_;
    bool closed_ = false;
};

std::unique_ptr<MessageBoxes> makeQtMessageBoxes() { return std::make_unique<QtMessageBoxes>(); }

}  // namespace memlet
