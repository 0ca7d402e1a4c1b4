#include "platform/screeninfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace memlet {

namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The size of the output Qt calls `name`, in the display's pixels. Qt gives only
// device-independent sizes, rounded: back from 683 at scale 1.5 there is no telling 1024 from
// 1025. Without RandR, the root window's size.
QSize x11OutputSize(xcb_connection_t* c, const QString& name) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    QSize size;
    auto resCookie = xcb_randr_get_screen_resources_current(c, screen->root);
    if (auto* res = xcb_randr_get_screen_resources_current_reply(c, resCookie, nullptr)) {
        const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(res);
        const int count = xcb_randr_get_screen_resources_current_outputs_length(res);
        for (int i = 0; i < count && size.isEmpty(); ++i) {
            auto oc = xcb_randr_get_output_info(c, outputs[i], res->config_timestamp);
            auto* info = xcb_randr_get_output_info_reply(c, oc, nullptr);
            if (!info) continue;
            const QString outputName = QString::fromUtf8(
                reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info)),
                xcb_randr_get_output_info_name_length(info));
            if (outputName == name && info->crtc != XCB_NONE) {
                auto cc = xcb_randr_get_crtc_info(c, info->crtc, res->config_timestamp);
                if (auto* crtc = xcb_randr_get_crtc_info_reply(c, cc, nullptr)) {
                    size = QSize(crtc->width, crtc->height);
                    std::free(crtc);
                }
            }
            std::free(info);
        }
        std::free(res);
    }
    if (!size.isEmpty()) return size;
    if (auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, screen->root), nullptr)) {
        size = QSize(g->width, g->height);
        std::free(g);
    }
    return size;
}

class QtScreenInfo final : public ScreenInfo {
public:
    QtScreenInfo() {
        // Resolution, rotation or a replaced monitor: the primary screen changes its geometry,
        // or another screen becomes primary.
        auto watch = [this](QScreen* s) {
            if (!s) return;
            QObject::connect(s, &QScreen::geometryChanged, qGuiApp, [this, s] {
                if (s == QGuiApplication::primaryScreen()) notify();
            });
        };
        for (QScreen* s : QGuiApplication::screens()) watch(s);
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, watch);
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, qGuiApp,
                         [this](QScreen*) { notify(); });
    }
    QSize primarySize() const override {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().size() : QSize(1024, 768);
    }
    QSize primaryDeviceSize() const override {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return primarySize();
        if (xcb_connection_t* c = x11Connection()) {
            const QSize size = x11OutputSize(c, s->name());
            if (!size.isEmpty()) return size;
        }
        const QSize logical = s->geometry().size();
        const double f = s->devicePixelRatio();
        return QSize(int(std::lround(logical.width() * f)), int(std::lround(logical.height() * f)));
    }
    double scale() const override {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->devicePixelRatio() : 1.0;
    }

private:
    void notify() {
        if (changed) changed();
    }
};

}  // namespace

std::unique_ptr<ScreenInfo> makeQtScreenInfo() { return std::make_unique<QtScreenInfo>(); }

}  // namespace memlet
