// SPDX-License-Identifier: GPL-3.0-or-later
// A peer of the start to a usable window: the least a Qt notes window costs, a list of names and
// a focused QPlainTextEdit side by side in one window of Memlet's size.
#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ListText"));
    auto* layout = new QHBoxLayout(&window);
    auto* list = new QListWidget(&window);
    list->addItem(QStringLiteral("Work"));
    list->setCurrentRow(0);
    auto* editor = new QPlainTextEdit(&window);
    editor->setPlainText(QStringLiteral("A note."));
    layout->addWidget(list, 1);
    layout->addWidget(editor, 3);
    window.resize(621, 441);
    window.show();
    editor->setFocus();
    return app.exec();
}
