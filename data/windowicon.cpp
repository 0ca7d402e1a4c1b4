// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's SVG icon into the raw pixels of one square size, as Qt's SVG icon
// engine renders it for a window (premultiplied ARGB32, in this machine's byte order): the
// program takes them as they are and loads neither the SVG plugin nor an image reader.
//   memlet_window_icon SVG SIZE OUT
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: memlet_window_icon SVG SIZE OUT\n", stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (!svg.isValid() || size <= 0) return 1;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSize drawn = svg.defaultSize();
    drawn.scale(size, size, Qt::KeepAspectRatio);
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, drawn.width(), drawn.height()));
    painter.end();
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    const auto bytes = static_cast<qint64>(image.sizeInBytes());
    return out.write(reinterpret_cast<const char*>(image.constBits()), bytes) == bytes ? 0 : 1;
}
