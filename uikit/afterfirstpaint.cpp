// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/afterfirstpaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace memlet {

namespace {

// Runs a callback once from the event loop, after a widget's first paint event or after 500 ms if
// that comes sooner. The object is a child of the widget, so a widget destroyed early takes the
// waiting callback with it, unrun.
class FirstPaint final : public QObject {
  public:
    FirstPaint(QWidget* widget, std::function<void()> then)
        : QObject(widget), widget_(widget), then_(std::move(then)) {
        widget->installEventFilter(this);
        QTimer::singleShot(fallbackMs, this, [this] { run(); });
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // After the paint handler: the strip is drawn and flushed before `then` starts.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

  private:
    static constexpr int fallbackMs = 500;

    void run() {
        // Repeated paints can queue several runs and the fallback timer may still fire; only the
        // first gets through.
        if (done_) return;
        done_ = true;
        widget_->removeEventFilter(this);
        auto then = std::move(then_);
        deleteLater();
        then();
    }

    QWidget* widget_;
    std::function<void()> then_;
    bool done_ = false;
};

}  // namespace

void afterFirstPaint(QWidget* widget, std::function<void()> then) {
    new FirstPaint(widget, std::move(then));
}

}  // namespace memlet
