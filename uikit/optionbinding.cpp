// SPDX-License-Identifier: GPL-3.0-or-later
#include "uikit/optionbinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "uikit/guardedconnect.h"
#include "uikit/trackbar.h"

namespace memlet {

// A control's signals reach the model only while it lives: the window's controls outlive it.

void bindOption(ErrorReporter& errors, Options& options, QCheckBox* box,
                const Option<bool>& option) {
    // The value is set before the signal is connected, so showing it does not write it back to the
    // model.
    box->setChecked(options.value(option));
    connectGuarded(errors, box, &QCheckBox::toggled, &options,
                   [&options, box, option] { options.setValue(option, box->isChecked()); });
    // The round trip ends by itself: setChecked() emits toggled only when the state really
    // differs.
    followChange(errors, options, option, box,
                 [&options, box, option] { box->setChecked(options.value(option)); });
}

void bindOption(ErrorReporter& errors, Options& options, TrackBar* slider,
                const Option<int>& option) {
    // The range first: a bound the track bar refuses would leave a position out of it.
    auto takeRange = [&options, slider, option] {
        // Without limits in the model, the slider keeps the range it already has.
        const std::optional<TrackBarRange> range = options.range(option);
        if (!range) return;
        // The bound that moves first must not cross the other one. From 0..10 to 20..30, 20 < 10
        // fails, so the maximum goes to 30 before the minimum goes to 20. From 20..30 to 0..10, 0
        // < 30 holds, so the minimum drops first.
        if (range->minimum() < slider->maximum()) {
            slider->setMinimum(range->minimum());
            slider->setMaximum(range->maximum());
        } else {
            slider->setMaximum(range->maximum());
            slider->setMinimum(range->minimum());
        }
    };
    // The range comes before the position, so that the position is judged against the model's
    // limits and not those the slider was built with.
    takeRange();
    slider->setPosition(options.value(option));
    connectGuarded(errors, slider, &TrackBar::changed, &options,
                   [&options, slider, option] { options.setValue(option, slider->position()); });
    // A drag writes the value at every step through `changed`; the commit waits for the mouse
    // button to be released.
    connectGuarded(errors, slider, &TrackBar::mouseUp, &options,
                   [&options, option] { options.commit(option); });
    followOption(errors, options, &Options::limitsChanged, option, slider, takeRange);
    followChange(errors, options, option, slider,
                 [&options, slider, option] { slider->setPosition(options.value(option)); });
}

void bindOption(ErrorReporter& errors, Options& options, QComboBox* list,
                const Option<int>& option) {
    list->setCurrentIndex(options.value(option));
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
    field->setText(options.value(option));
    // Nothing here carries typed text to the model, and a change of the setting replaces whatever
    // text the field holds.
    followChange(errors, options, option, field,
                 [&options, field, option] { field->setText(options.value(option)); });
}

}  // namespace memlet
