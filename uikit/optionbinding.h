// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <utility>

#include "settings/options.h"
#include "uikit/errorreporter.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace memlet {

class TrackBar;

// Runs `handler` inside the error guard each time `signal` names the setting.
template <class T, class Handler>
QMetaObject::Connection followOption(ErrorReporter& errors, Options& options,
                                     void (Options::*signal)(const QString&),
                                     const Option<T>& option, const QObject* context,
                                     Handler handler) {
    return QObject::connect(&options, signal, context,
                            [&errors, key = QString::fromLatin1(option.key),
                             handler = std::move(handler)](const QString& which) {
                                if (which == key) errors.guard(handler);
                            });
}

// Each time the setting's value changes.
template <class T, class Handler>
QMetaObject::Connection followChange(ErrorReporter& errors, Options& options,
                                     const Option<T>& option, const QObject* context,
                                     Handler handler) {
    return followOption(errors, options, &Options::changed, option, context, std::move(handler));
}

// Each time the user chooses or releases the setting's control.
template <class T, class Handler>
QMetaObject::Connection followCommit(ErrorReporter& errors, Options& options,
                                     const Option<T>& option, const QObject* context,
                                     Handler handler) {
    return followOption(errors, options, &Options::committed, option, context, std::move(handler));
}

// A control shows its setting and the setting follows the control, whoever changes either.
// The control takes the setting's value, and the limits the model holds for it, when it is
// bound: a control built late shows what one built at the start would.
// A box: its state, changed by a click or by the program.
void bindOption(ErrorReporter& errors, Options& options, QCheckBox* box,
                const Option<bool>& option);
// A slider: its position within its range; the release of a mouse button on it commits.
void bindOption(ErrorReporter& errors, Options& options, TrackBar* slider,
                const Option<int>& option);
// A list: its selected index, none outside its entries; the user's choice commits.
void bindOption(ErrorReporter& errors, Options& options, QComboBox* list,
                const Option<int>& option);
// A field shows the setting's text; what the user types is the setting only once committed.
void bindOption(ErrorReporter& errors, Options& options, QLineEdit* field,
                const Option<QString>& option);

}  // namespace memlet
