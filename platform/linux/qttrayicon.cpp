#include "platform/trayicon.h"

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>

#include <memory>

namespace memlet {

class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon() {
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
    QSystemTrayIcon icon_;
    bool on_ = false;
};

std::unique_ptr<TrayIcon> makeQtTrayIcon() { return std::make_unique<QtTrayIcon>(); }

}  // namespace memlet
