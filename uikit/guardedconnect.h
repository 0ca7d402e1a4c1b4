// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <utility>

#include "uikit/errorreporter.h"

namespace memlet {

// How every control's handler is bound: it runs inside the error guard, so that no exception
// crosses Qt's event loop and an error shows in the error box. `context` ends the connection.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectGuarded(ErrorReporter& errors, const Sender* sender, Signal signal,
                                       const QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context,
                            [&errors, handler = std::move(handler)] { errors.guard(handler); });
}

}  // namespace memlet
