// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <utility>

#include "app/commanddispatch.h"
#include "app/endrequests.h"
#include "app/sessionplatform.h"
#include "platform/platform.h"
#include "platform/sessionbusprobe.h"
#include "ui/mainwindow.h"
#include "uikit/captioncheck.h"
#include "uikit/caretrest.h"
#include "uikit/errorreporter.h"

namespace {

// No exception may cross the event loop: the last resort logs it, shows it in the error box
// like any handler's error, and goes on.
class MemletApplication final : public QApplication {
  public:
    using QApplication::QApplication;
    std::function<void(const QString&)> showError;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            report(e.what());
        } catch (...) {
            report("unknown error");
        }
        return false;
    }

  private:
    void report(const char* what) noexcept {
        std::fprintf(stderr, "memlet: unhandled error: %s\n", what);
        if (!showError || reporting_) return;
        reporting_ = true;
        try {
            showError(QString::fromUtf8(what));
        } catch (...) {
        }
        reporting_ = false;
    }
    bool reporting_ = false;
};

// The program's icon as the build rendered it from its SVG, at the sizes an X11 window is given a
// scalable icon: loading the SVG plugin, or an image reader, would cost the start more.
QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 32, 64, 128}) {
        const QByteArray pixels =
            QResource(QStringLiteral(":/memlet/window/%1.argb").arg(size)).uncompressedData();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        if (pixels.size() != image.sizeInBytes()) continue;
        std::memcpy(image.bits(), pixels.constData(), static_cast<std::size_t>(pixels.size()));
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

// A bus answers a connection within milliseconds, on a loaded machine too.
constexpr int kBusAnswerMs = 3000;

}  // namespace

int main(int argc, char* argv[]) {
    // --help answers without a display; Qt's own options are not known yet, so other errors
    // wait for the application to take them out.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i) rawArguments << QString::fromLocal8Bit(argv[i]);
    if (memlet::parseCommandLine(rawArguments).action == memlet::CommandLine::Action::Help) {
        std::fputs(qPrintable(memlet::usageText()), stdout);
        return 0;
    }
    // The platform is chosen before the application is built.
    const memlet::PlatformChoice choice =
        memlet::choosePlatform(memlet::SessionEnvironment::fromProcess());
    if (!choice.qpaPlatform.isEmpty()) qputenv("QT_QPA_PLATFORM", choice.qpaPlatform);
    // A session bus that never answers would hold the first window for minutes (Qt asks it
    // inside the first show()); the program then runs as with no bus, without its commands.
    // The bus is asked while the application is built, which does not use it.
    memlet::SessionBusProbe busProbe;

    Q_INIT_RESOURCE(memlet);
    QApplication::setApplicationName(QStringLiteral("Memlet2"));
    QGuiApplication::setDesktopFileName(QStringLiteral("memlet"));
    MemletApplication app(argc, argv);
    if (!busProbe.answers(kBusAnswerMs)) {
        std::fputs("memlet: the session bus does not answer; going on without it\n", stderr);
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    new memlet::CaretRest(app);
    memlet::installCaptionCheckFromEnvironment(app);

    // A command reaches the running copy before anything of this one (a tray icon) appears.
    const memlet::CommandLine command = memlet::parseCommandLine(app.arguments().mid(1));
    const memlet::Dispatch dispatch =
        memlet::dispatchCommand(command, *memlet::makeSystemRemoteCommands());
    if (!dispatch.message.isEmpty()) std::fputs(qPrintable(dispatch.message), stderr);
    if (dispatch.exitCode) return *dispatch.exitCode;
    // Said by the copy that runs, not by every command that reaches it.
    if (!choice.notice.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(choice.notice));
    memlet::Platform platform = memlet::makeSystemPlatform();
    memlet::MainWindow form(platform, command.arguments);
    app.showError = [&form](const QString& message) { form.context().errors.show(message); };

    // Signals, the session's end and a lost display end the program through Exit.
    memlet::EndRequests ends(app, form);
    form.start({dispatch.showAtStart, [&app] {
                    // The strip shows none: it comes after the strip.
                    app.setWindowIcon(windowIcon());
                }});
    const int code = ends.exec();
    form.FormDestroy();
    return code;
}
