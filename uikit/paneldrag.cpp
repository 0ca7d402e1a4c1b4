// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/paneldrag.h"

#include <QMouseEvent>
#include <QObject>
#include <QWidget>

namespace memlet {
namespace {

// Moves a panel with the mouse by filtering the events of its handle: a press records the grab
// offset, moves apply it, and the release ends the drag. The filter is a child of the handle and
// is deleted with it.
class PanelDragger final : public QObject {
  public:
    PanelDragger(QWidget* panel, QWidget* handle) : QObject(handle), panel_(panel) {
        handle->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                // Any button starts the drag; the release of that one ends it.
                auto* e = static_cast<QMouseEvent*>(event);
                if (dragging_) return true;
                dragging_ = true;
                button_ = e->button();
                // Pressing at global (500, 300) with the panel at (100, 50) stores (400, 250);
                // moving to (510, 300) then puts the panel at (110, 50).
                grab_ = e->globalPosition().toPoint() - panel_->pos();
                return true;
            }
            case QEvent::MouseMove: {
                if (!dragging_) return false;
                auto* e = static_cast<QMouseEvent*>(event);
                panel_->move(e->globalPosition().toPoint() - grab_);
                return true;
            }
            case QEvent::MouseButtonRelease:
                if (!dragging_) return false;
                // Releasing another button is swallowed too, but the drag goes on.
                if (static_cast<QMouseEvent*>(event)->button() == button_) dragging_ = false;
                return true;
            default:
                return false;
        }
    }

  private:
    QWidget* panel_;
    QPoint grab_;
    Qt::MouseButton button_ = Qt::NoButton;
    bool dragging_ = false;
};

}  // namespace

void BeginPanelDrag(QWidget* panel, QWidget* handle) { new PanelDragger(panel, handle); }

}  // namespace memlet
