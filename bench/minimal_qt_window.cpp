// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for any Qt Widgets program: one visible top-level window and the event loop.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(621, 441);
    window.show();
    return app.exec();
}
