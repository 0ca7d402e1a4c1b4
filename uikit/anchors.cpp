// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/anchors.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace memlet {
namespace {

// Keeps a widget's geometry equal to its parent's rectangle less four margins, placing it at once
// and again at each resize of the parent. The anchor is a child object of the widget it places: it
// dies with it, and setAnchorDistances finds it there.
class Anchor final : public QObject {
  public:
    Anchor(QWidget* child, QMargins distances)
        : QObject(child), child_(child), distances_(distances) {
        child->parentWidget()->installEventFilter(this);
        place();
    }
    void setDistances(QMargins distances) {
        distances_ = distances;
        place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == child_->parentWidget() && event->type() == QEvent::Resize) place();
        return false;
    }

  private:
    // In a 300x200 parent, margins of 10, 20, 10, 30 put the child at (10, 20), sized 280x150.
    void place() { child_->setGeometry(child_->parentWidget()->rect() - distances_); }
    QWidget* child_;
    QMargins distances_;
};

}  // namespace

void anchorToParent(QWidget* child, QMargins distances) { new Anchor(child, distances); }

void setAnchorDistances(QWidget* child, QMargins distances) {
    for (QObject* o : child->children())
        if (auto* anchor = dynamic_cast<Anchor*>(o)) anchor->setDistances(distances);
}

}  // namespace memlet
