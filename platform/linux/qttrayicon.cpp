#include "platform/trayicon.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QSystemTrayIcon>

#include <memory>

namespace memlet {

// Qt reports only the left double click of an XEmbed tray icon; the other buttons' double
// clicks are taken from the icon's own widget.
class OtherButtonDoubleClicks final : public QObject {
public:
    explicit OtherButtonDoubleClicks(std::function<void()>* handler) : handler_(handler) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        if (qstrcmp(watched->metaObject()->className(), "QSystemTrayIconSys") != 0) return false;
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if ((button == Qt::RightButton || button == Qt::MiddleButton) && *handler_) (*handler_)();
        return false;
    }

private:
    std::function<void()>* handler_;
};

class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon() : doubleClicks_(&onDoubleClick) {
        qApp->installEventFilter(&doubleClicks_);
        icon_.setIcon(QIcon(QStringLiteral(":/memlet/memlet.svg")));
        icon_.setToolTip(QApplication::applicationName());
        QObject::connect(&icon_, &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger && onClick) onClick();
                             if (reason == QSystemTrayIcon::DoubleClick && onDoubleClick)
                                 onDoubleClick();
                         });
        icon_.show();
        on_ = true;
    }
    // Qt keeps a shown icon waiting for a tray host, so the state is ours, not the host's.
    void setOn(bool on) override {
        on_ = on;
        icon_.setVisible(on);
    }
    bool isOn() const override { return on_; }

private:
    OtherButtonDoubleClicks doubleClicks_;
    QSystemTrayIcon icon_;
    bool on_ = false;
};

std::unique_ptr<TrayIcon> makeQtTrayIcon() { return std::make_unique<QtTrayIcon>(); }

}  // namespace memlet
