// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sessionplatform.h"

#include <gtest/gtest.h>

namespace memlet {
namespace {

// The choice is a function of the environment passed in, so sessions can be tried here without
// changing the variables of the test process.
TEST(SessionPlatform, ChoiceAndNoticePerSession) {
    struct Row {
        const char* name;
        SessionEnvironment env;  // wayland, display, QT_QPA_PLATFORM, SWAYSOCK, desktop
        // Empty when no platform is to be set: on X11, when the user has already chosen one, and
        // when Wayland comes without Xwayland. The last of these still has a notice, so an empty
        // platform does not mean that all is well.
        QByteArray platform;
        // Only a part of the notice, so its wording can change as long as this part stays.
        const char* noticeHas;  // nullptr: no notice
    };
    for (const Row& r : {
             Row{"X11 session", {"", ":0", "", "", "XFCE"}, "", nullptr},
             Row{"X11, user's platform", {"", ":0", "offscreen", "", ""}, "", nullptr},
             Row{"GNOME Wayland with Xwayland",
                 {"wayland-0", ":0", "", "", "GNOME"},
                 "xcb",
                 nullptr},
             Row{"KDE Wayland with Xwayland", {"wayland-0", ":1", "", "", "KDE"}, "xcb", nullptr},
             Row{"Wayland, user chose xcb", {"wayland-0", ":0", "xcb", "", "GNOME"}, "", nullptr},
             Row{"Wayland, user chose wayland",
                 {"wayland-0", ":0", "wayland", "", "GNOME"},
                 "",
                 "QT_QPA_PLATFORM=wayland"},
             Row{"Wayland without Xwayland",
                 {"wayland-0", "", "", "", "GNOME"},
                 "",
                 "DISPLAY is not set"},
             Row{"sway",
                 {"wayland-1", ":0", "", "/run/user/1000/sway-ipc.sock", "sway"},
                 "xcb",
                 "sway"},
             Row{"sway named by the desktop only",
                 {"wayland-1", ":0", "", "", "sway"},
                 "xcb",
                 "sway"},
         }) {
        const PlatformChoice c = choosePlatform(r.env);
        EXPECT_EQ(c.qpaPlatform, r.platform) << r.name;
        if (r.noticeHas) {
            // Besides the reason, a notice has to name the command that toggles the window.
            EXPECT_TRUE(c.notice.contains(QLatin1String(r.noticeHas))) << r.name;
            EXPECT_TRUE(c.notice.contains(QLatin1String("memlet --toggle"))) << r.name;
        } else {
            EXPECT_TRUE(c.notice.isEmpty()) << r.name << ": " << c.notice.toStdString();
        }
    }
}

}  // namespace
}  // namespace memlet
