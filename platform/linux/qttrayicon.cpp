// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>

#include "platform/trayicon.h"

namespace memlet {

// An XEmbed tray icon is a widget of Qt's own. Qt reports its left click as Trigger on the
// press and only its left double click; the click is the release after a press on the icon,
// and a double click may be of any button, so both are read from the widget's own events.
class XEmbedIconMouse final : public QObject {
  public:
    XEmbedIconMouse(std::function<void()>* click, std::function<void()>* doubleClick)
        : click_(click), doubleClick_(doubleClick) {}

    // Whether a Trigger that Qt reports now comes from a press this filter has seen.
    bool takeTriggerOfPress() { return std::exchange(triggerOfPress_, false); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        if (qstrcmp(watched->metaObject()->className(), "QSystemTrayIconSys") != 0) return false;
        const auto* e = static_cast<QMouseEvent*>(event);
        const bool left = e->button() == Qt::LeftButton;
        switch (type) {
            case QEvent::MouseButtonPress:
                if (left) pressed_ = triggerOfPress_ = true;
                break;
            case QEvent::MouseButtonDblClick:
                // Qt gives the left one as DoubleClick; its second release is no click.
                if (left)
                    pressed_ = triggerOfPress_ = false;
                else if ((e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) &&
                         *doubleClick_)
                    (*doubleClick_)();
                break;
            default:
                if (!left || !std::exchange(pressed_, false)) break;
                if (static_cast<QWidget*>(watched)->rect().contains(e->position().toPoint()) &&
                    *click_)
                    (*click_)();
                break;
        }
        return false;
    }

  private:
    std::function<void()>* click_;
    std::function<void()>* doubleClick_;
    bool pressed_ = false;
    bool triggerOfPress_ = false;
};

class QtTrayIcon final : public TrayIcon {
  public:
    QtTrayIcon() : mouse_(&onClick, &onDoubleClick) {
        makeLater_.setSingleShot(true);
        makeLater_.setInterval(makeDelayMs);
        QObject::connect(&makeLater_, &QTimer::timeout, [this] {
            if (icon_ || !on_) return;
            make();
            icon_->setVisible(true);
        });
    }
    // Qt keeps a shown icon waiting for a tray host, so the state is ours, not the host's. The
    // icon is made a moment after the first switch on: its D-Bus round trips and SVG then come
    // after the window is on screen and answering, not before.
    void setOn(bool on) override {
        on_ = on;
        if (icon_)
            icon_->setVisible(on);
        else if (on && !makeLater_.isActive())
            makeLater_.start();
    }
    bool isOn() const override { return on_; }

  private:
    // Past the window's map and its first answers to the window manager, well before a user
    // looks for the icon (a tray host takes longer to embed it).
    static constexpr int makeDelayMs = 100;

    void make() {
        qApp->installEventFilter(&mouse_);
        icon_ = std::make_unique<QSystemTrayIcon>(QIcon(QStringLiteral(":/memlet/memlet.svg")));
        icon_->setToolTip(QApplication::applicationName());
        QObject::connect(
            icon_.get(), &QSystemTrayIcon::activated,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A tray host over D-Bus reports the click itself.
                if (reason == QSystemTrayIcon::Trigger && !mouse_.takeTriggerOfPress() && onClick)
                    onClick();
                if (reason == QSystemTrayIcon::DoubleClick && onDoubleClick) onDoubleClick();
            });
    }

    XEmbedIconMouse mouse_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QTimer makeLater_;
    // On until a setting says otherwise, as the designed window has it.
    bool on_ = true;
};

std::unique_ptr<TrayIcon> makeQtTrayIcon() { return std::make_unique<QtTrayIcon>(); }

}  // namespace memlet
