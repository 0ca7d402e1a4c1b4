#pragma once

#include <QSize>

namespace memlet {

// The primary screen's whole size (no work area subtracted), read afresh at every call.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QSize primarySize() const = 0;
};

}  // namespace memlet
