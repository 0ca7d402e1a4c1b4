// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sessionplatform.h"

#include <QList>
#include <QtGlobal>

namespace memlet {

// Reads the session's variables and derives from them the Qt platform to set and a notice for the
// user. The choice works on the passed values alone, and setting the platform is left to the
// caller. An unset variable reads as empty, so both count the same.
SessionEnvironment SessionEnvironment::fromProcess() {
    return {qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM"),
            qgetenv("SWAYSOCK"), qgetenv("XDG_CURRENT_DESKTOP")};
}

namespace {
const char* const kStillWorks =
    " so the window cannot dock at the screen edge; it works as a notes window that "
    "\"memlet --toggle\" shows and hides.";
}

PlatformChoice choosePlatform(const SessionEnvironment& env) {
    if (env.waylandDisplay.isEmpty()) return {};
    PlatformChoice choice;
    const bool userChose = !env.qpaPlatform.isEmpty();
    // xcb needs an X display, so without DISPLAY the choice stays with Qt.
    if (!userChose && !env.display.isEmpty()) choice.qpaPlatform = "xcb";
    const QByteArray platform = userChose ? env.qpaPlatform : choice.qpaPlatform;

    // Tested first, since this notice holds whichever platform is used. The desktop list is
    // compared by whole entries, in any case: "Sway:wlroots" matches, "swayfx" does not.
    if (env.swaySocket.size() || env.currentDesktop.toLower().split(':').contains("sway")) {
        // Measured: sway centres and resizes every Xwayland window, and Qt 6.4 has no
        // layer-shell to ask for an edge.
        choice.notice = QStringLiteral("memlet: sway places every window itself,");
    } else if (platform.isEmpty() && env.display.isEmpty()) {
        choice.notice =
            QStringLiteral("memlet: this Wayland session has no Xwayland (DISPLAY is not set),");
    } else if (platform.startsWith("wayland")) {
        choice.notice = QStringLiteral(
                            "memlet: a window of Qt's Wayland platform (QT_QPA_PLATFORM=%1) "
                            "cannot place itself,")
                            .arg(QString::fromLocal8Bit(platform));
    }
    // Each notice above ends in a comma, which this shared ending continues.
    if (!choice.notice.isEmpty()) choice.notice += QLatin1String(kStillWorks);
    return choice;
}

}  // namespace memlet
