// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/errorreporter.h"

#include <QDebug>

#include "platform/messageboxes.h"

namespace memlet {

namespace {
// Shows messages in boxes, adding a full stop where one is missing, and takes a kept exception out
// of pending_ either to throw it on or to show its text.
QString withFullStop(QString text) {
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    return text;
}
}  // namespace

void ErrorReporter::show(const QString& message) {
    boxes_.error(owner_, title(), withFullStop(message));
}

void ErrorReporter::notify(const QString& message) {
    boxes_.notice(owner_, title(), withFullStop(message));
}

void ErrorReporter::showNoexcept(const char* what) noexcept {
    try {
        show(QString::fromUtf8(what));
    } catch (...) {
        qWarning("memlet: could not show an error: %s", what);
    }
}

void ErrorReporter::rethrowPending() {
    if (!pending_) return;
    // Cleared before the throw, because a nested guard keeps an error only while pending_ is
    // empty.
    std::exception_ptr p = std::exchange(pending_, nullptr);
    std::rethrow_exception(p);
}

void ErrorReporter::showPending() noexcept {
    // Needs a kept exception, as a null one cannot be rethrown; the guards set it first.
    std::exception_ptr p = std::exchange(pending_, nullptr);
    try {
        std::rethrow_exception(p);
    } catch (const std::exception& e) {
        showNoexcept(e.what());
    } catch (...) {
        showNoexcept("Unknown error");
    }
}

}  // namespace memlet
