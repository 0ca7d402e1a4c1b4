// SPDX-License-Identifier: GPL-3.0-or-later
// The widget tier runs the whole window headless on a 1920x1080 offscreen screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    static QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(R"({"screens":[{"name":"primary","x":0,"y":0,"width":1920,"height":1080,)"
                R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        f.close();
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    // Tests must never write into the user's real folders.
    qputenv("XDG_CONFIG_HOME", configDir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", configDir.filePath(QStringLiteral("data")).toLocal8Bit());
    QApplication::setApplicationName(QStringLiteral("Memlet2"));
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(memlet);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
