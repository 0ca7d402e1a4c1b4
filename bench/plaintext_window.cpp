// SPDX-License-Identifier: GPL-3.0-or-later
// A peer of the whole-program benchmarks: the least a Qt program with a text editor costs, one
// focused QPlainTextEdit in a window of Memlet's size.
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("Plain"));
    editor.setPlainText(QStringLiteral("A note."));
    editor.resize(621, 441);
    editor.show();
    editor.setFocus();
    return app.exec();
}
