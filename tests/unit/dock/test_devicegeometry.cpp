// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include "dock/devicegeometry.h"
#include "dock/geometry.h"

namespace memlet {

void PrintTo(const Span& s, std::ostream* os) { *os << "[" << s.start << ", +" << s.length << ")"; }

namespace {

// The window of 621 x 441 at the edges of a 1920 x 1080 display, at the scales of Xft.dpi 120,
// 144 and 192 (and QT_SCALE_FACTOR): the display in the program's pixels is 1536 x 864,
// 1280 x 720, 960 x 540.
struct Row {
    const char* name;
    double scale;
    Span onScreen;
    int screen;
    int device;
    Span expected;
};

TEST(DeviceSpan, KeepsTheEdgesCentringAndTheOnePixelLine) {
    const Row rows[] = {
        // At scale 1 nothing changes.
        {"scale 1, hidden right", 1, {1919, 1}, 1920, 1920, {1919, 1}},
        {"scale 1, shown right", 1, {1299, 621}, 1920, 1920, {1299, 621}},
        {"scale 1, centred", 1, {CentredOffset(1080, 441), 441}, 1080, 1080, {320, 441}},
        {"scale 1, designed place", 1, {291, 621}, 1920, 1920, {291, 621}},
        // The hidden line is one device pixel at the physical edge, whatever the scale.
        {"1.25, hidden right", 1.25, {1535, 1}, 1536, 1920, {1919, 1}},
        {"1.5, hidden bottom", 1.5, {719, 1}, 720, 1080, {1079, 1}},
        {"2, hidden left", 2, {0, 1}, 960, 1920, {0, 1}},
        {"2, hidden top", 2, {0, 1}, 540, 1080, {0, 1}},
        // Shown against the far edge: the scaled size, touching the edge.
        {"1.25, shown right", 1.25, {1536 - 621, 621}, 1536, 1920, {1920 - 776, 776}},
        {"1.5, shown right", 1.5, {1280 - 621, 621}, 1280, 1920, {1920 - 932, 932}},
        {"1.5, shown bottom", 1.5, {720 - 441, 441}, 720, 1080, {1080 - 662, 662}},
        {"2, shown right", 2, {960 - 621, 621}, 960, 1920, {1920 - 1242, 1242}},
        // Against the near edge.
        {"1.5, shown left", 1.5, {0, 621}, 1280, 1920, {0, 932}},
        // Centred along the edge, in device pixels as in the program's: CentredOffset.
        {"1.25, centred", 1.25, {CentredOffset(864, 441), 441}, 864, 1080, {540 - 275, 551}},
        {"1.5, centred", 1.5, {CentredOffset(1280, 621), 621}, 1280, 1920, {960 - 466, 932}},
        {"2, centred", 2, {CentredOffset(540, 441), 441}, 540, 1080, {99, 882}},
        // Half way in a slide, the part on the screen still touches the edge.
        {"1.5, sliding in at the right", 1.5, {1000, 280}, 1280, 1920, {1500, 420}},
        {"1.5, sliding in at the left", 1.5, {0, 281}, 1280, 1920, {0, 422}},
        // Neither at an edge nor centred: scaled.
        {"1.5, designed place", 1.5, {291, 621}, 1280, 1920, {437, 932}},
        // As long as the screen or longer: the whole screen. A screen of 683 at 1.5 is 1024
        // device pixels, not 1025.
        {"1.5, whole screen", 1.5, {0, 683}, 683, 1024, {0, 1024}},
        {"2, higher than the screen", 2, {0, 540}, 540, 1080, {0, 1080}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(deviceSpan(r.onScreen, r.screen, r.device, r.scale), r.expected) << r.name;
    }
}

}  // namespace
}  // namespace memlet
