#pragma once

#include <QSize>
#include <functional>

namespace memlet {

// The primary screen's whole size (no work area subtracted), read afresh at every call: in
// device-independent pixels, the program's own, and in the device pixels of the display.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QSize primarySize() const = 0;
    virtual QSize primaryDeviceSize() const = 0;
    // Device pixels per device-independent pixel.
    virtual double scale() const = 0;

    // Called when the primary screen's geometry changes, or another screen becomes primary.
    std::function<void()> changed;
};

}  // namespace memlet
