#include "platform/screeninfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace memlet {

class QtScreenInfo final : public ScreenInfo {
public:
    QSize primarySize() const override {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().size() : QSize(1024, 768);
    }
};

std::unique_ptr<ScreenInfo> makeQtScreenInfo() { return std::make_unique<QtScreenInfo>(); }

}  // namespace memlet
