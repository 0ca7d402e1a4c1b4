// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/optionbinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

#include "uikit/guardedconnect.h"
#include "uikit/trackbar.h"

namespace memlet {

// A control's signals reach the model only while it lives: the window's controls outlive it.

void bindOption(ErrorReporter& errors, Options& options, QCheckBox* box,
                const Option<bool>& option) {
    options.hold(option, box->isChecked());
    connectGuarded(errors, box, &QCheckBox::toggled, &options,
                   [&options, box, option] { options.setValue(option, box->isChecked()); });
    followChange(errors, options, option, box,
                 [&options, box, option] { box->setChecked(options.value(option)); });
}

void bindOption(ErrorReporter& errors, Options& options, TrackBar* slider,
                const Option<int>& option) {
    options.hold(option, slider->position());
    options.setLimits(option, [slider = QPointer<TrackBar>(slider)](int value) {
        if (!slider) return value;
        return std::clamp(value, slider->minimum(), std::max(slider->minimum(), slider->maximum()));
    });
    connectGuarded(errors, slider, &TrackBar::changed, &options,
                   [&options, slider, option] { options.setValue(option, slider->position()); });
    connectGuarded(errors, slider, &TrackBar::mouseUp, &options,
                   [&options, option] { options.commit(option); });
    followChange(errors, options, option, slider,
                 [&options, slider, option] { slider->setPosition(options.value(option)); });
}

void bindOption(ErrorReporter& errors, Options& options, QComboBox* list,
                const Option<int>& option) {
    options.hold(option, list->currentIndex());
    options.setLimits(
        option, [list](int index) { return index >= 0 && index < list->count() ? index : -1; });
    connectGuarded(errors, list, &QComboBox::currentIndexChanged, &options,
                   [&options, list, option] { options.setValue(option, list->currentIndex()); });
    // `activated` is the user's choice only, also of the entry already selected.
    connectGuarded(errors, list, &QComboBox::activated, &options,
                   [&options, option] { options.commit(option); });
    followChange(errors, options, option, list,
                 [&options, list, option] { list->setCurrentIndex(options.value(option)); });
}

void bindOption(ErrorReporter& errors, Options& options, QLineEdit* field,
                const Option<QString>& option) {
    options.hold(option, field->text());
    followChange(errors, options, option, field,
                 [&options, field, option] { field->setText(options.value(option)); });
}

}  // namespace memlet
