#include "platform/messageboxes.h"

#include <QMessageBox>

#include <memory>

namespace memlet {

class QtMessageBoxes final : public MessageBoxes {
public:
    Answer warning(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::NotShown;
    }
    void error(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    }
};

std::unique_ptr<MessageBoxes> makeQtMessageBoxes() { return std::make_unique<QtMessageBoxes>(); }

}  // namespace memlet
