// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor in use: the chosen one while it is connected, the primary otherwise.
#include "platform/screeninfo.h"

#include <gtest/gtest.h>

namespace memlet {
namespace {

class ListedScreens final : public ScreenInfo {
  public:
    std::vector<Monitor> all;
    std::vector<Monitor> monitors() const override { return all; }
    double scale() const override { return 1.0; }
};

TEST(ScreenInfo, TheChosenMonitorWhileConnectedTheFirstListedOtherwise) {
    const Monitor left{"L", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080)};
    const Monitor right{"R", QRect(1920, 0, 1280, 1024), QRect(1920, 0, 2560, 2048)};
    struct Row {
        std::vector<Monitor> all;
        QString chosen;
        Monitor used;
        bool connected;
    };
    const Monitor none{QString(), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)};
    for (const Row& r : {Row{{left, right}, "", left, true}, Row{{left, right}, "R", right, true},
                         Row{{right, left}, "", right, true}, Row{{left}, "R", left, false},
                         // Names are told apart exactly, as the system gives them.
                         Row{{left, right}, "r", left, false}, Row{{}, "", none, true},
                         Row{{}, "R", none, false}}) {
        ListedScreens screens;
        screens.all = r.all;
        screens.choose(r.chosen);
        EXPECT_EQ(screens.current(), r.used) << qPrintable(r.chosen) << r.all.size();
        EXPECT_EQ(screens.rect(), r.used.geometry);
        EXPECT_EQ(screens.deviceRect(), r.used.deviceGeometry);
        EXPECT_EQ(screens.chosenConnected(), r.connected) << qPrintable(r.chosen) << r.all.size();
    }
}

TEST(ScreenInfo, WorkAreaIsTheMonitorInUseLessItsPanels) {
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1920, 1080);
    struct Row {
        QRect leftFree, rightFree;
        QString chosen;
        QRect want;
    };
    for (const Row& r : {Row{{}, {}, "", left}, Row{{0, 0, 1920, 1054}, {}, "", {0, 0, 1920, 1054}},
                         Row{{0, 0, 1920, 1054}, {}, "R", right},
                         Row{{}, {1920, 27, 1920, 1053}, "R", {1920, 27, 1920, 1053}},
                         // Beyond the monitor it is cut to it; nothing of it on it is none.
                         Row{{0, 0, 3840, 1040}, {}, "", {0, 0, 1920, 1040}},
                         Row{{1920, 0, 1920, 1080}, {}, "", left}}) {
        ListedScreens screens;
        screens.all = {{"L", left, left, r.leftFree}, {"R", right, right, r.rightFree}};
        screens.choose(r.chosen);
        EXPECT_EQ(screens.workArea(), r.want) << qPrintable(r.chosen);
    }
}

}  // namespace
}  // namespace memlet
