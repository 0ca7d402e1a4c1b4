// SPDX-License-Identifier: GPL-3.0-or-later
// A peer of the slide benchmark (bench/slidecost.sh): a bare Qt window of Memlet's size and
// flags that makes the moves Memlet's slide makes, and nothing else. Hidden, a one-pixel line
// of it lies at an edge; a click slides it in or out. Each move sets the part of the window on
// the screen (the window's rectangle cut to the screen), the steps paced by the clock as the
// dock paces them (the same arithmetic from dock/, one move a display frame, the exact landing
// a frame after the last step). What it costs is what any Qt window making those moves costs.
//   bench_slide_qt_window EDGE STEP   (EDGE 0..3: left, top, right, bottom; STEP in pixels)
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "dock/geometry.h"
#include "dock/slidepace.h"

namespace {

using memlet::Box;

class SlideWindow final : public QWidget {
  public:
    SlideWindow(int edge, int step)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
          edge_(edge),
          step_(step) {
        setWindowTitle(QStringLiteral("Slide"));
        screen_ = QGuiApplication::primaryScreen()->geometry();
        frameMs_ = memlet::frameIntervalMs(QGuiApplication::primaryScreen()->refreshRate());
        logical_ = at(false);
        place();
        // Like the strip: a dock window lands where it asks under every window manager.
        create();
        markAsDock();
        tick_.setSingleShot(true);
        tick_.setTimerType(Qt::PreciseTimer);
        connect(&tick_, &QTimer::timeout, this, [this] { move(); });
    }

  protected:
    void mousePressEvent(QMouseEvent*) override {
        if (tick_.isActive()) return;
        toShown_ = !shown_;
        made_ = 0;
        clock_.start();
        move();
    }

  private:
    bool alongTopOrBottom() const { return edge_ == 1 || edge_ == 3; }
    QRect at(bool shown) const {
        const auto box = memlet::dockedBox(edge_, shown, screen_.width(), screen_.height(),
                                           {0, 0, screen_.width(), screen_.height()}, 621, 441);
        return {box->left, box->top, box->width, box->height};
    }
    int coordinate(const QRect& r) const { return alongTopOrBottom() ? r.y() : r.x(); }
    void setCoordinate(int value) {
        if (alongTopOrBottom())
            logical_.moveTop(value);
        else
            logical_.moveLeft(value);
    }
    void place() {
        QRect real = logical_ & screen_;
        setGeometry(real);
    }
    // One display frame's moves: the steps the clock has come to, then the window once.
    void move() {
        const double stepMs = toShown_ ? memlet::showStepMs : memlet::hideStepMs;
        const int due = std::max(
            made_ + 1, memlet::stepsDue(static_cast<double>(clock_.nsecsElapsed()) / 1e6, stepMs));
        const int target = coordinate(at(toShown_));
        const int from = coordinate(logical_);
        int pos = from;
        for (; made_ < due; ++made_) {
            const auto next = toShown_ ? memlet::nextShowStepTo(edge_, pos, step_, target)
                                       : memlet::nextHideStepTo(edge_, pos, step_, target);
            if (!next) break;
            pos = *next;
        }
        if (pos == from) {
            setCoordinate(target);
            place();
            shown_ = toShown_;
            return;
        }
        setCoordinate(pos);
        place();
        const double elapsed = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        const double next = (std::floor(elapsed / frameMs_) + 1) * frameMs_;
        tick_.start(std::max(0, static_cast<int>(std::ceil(next - elapsed))));
    }
    void markAsDock() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11) return;
        xcb_connection_t* c = x11->connection();
        auto atom = [c](const char* name) {
            auto* r = xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
            const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
            std::free(r);
            return a;
        };
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(winId()),
                            atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
        xcb_flush(c);
    }

    const int edge_;
    const int step_;
    QRect screen_;
    double frameMs_ = 1000.0 / 60;
    QRect logical_;
    bool shown_ = false;
    bool toShown_ = false;
    int made_ = 0;
    QElapsedTimer clock_;
    QTimer tick_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int edge = argc > 1 ? std::clamp(std::atoi(argv[1]), 0, 3) : 0;
    const int step = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    SlideWindow window(edge, step);
    window.show();
    return app.exec();
}
