// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/options.h"

namespace memlet {

namespace {
// The same Latin-1 conversion as the inline value() and hold() in the header, so both sides reach
// the same hash entries.
QString keyOf(const char* key) { return QLatin1String(key); }
}  // namespace

int readOption(const ProgramSettings& file, const Option<int>& option) {
    return file.readInteger(keyOf(option.key), option.fallback);
}

bool readOption(const ProgramSettings& file, const Option<bool>& option) {
    return file.readBool(keyOf(option.key), option.fallback);
}

// The row holds its fallback as a char pointer so that the table can be constexpr; it is decoded
// as UTF-8 here, as value() does.
QString readOption(const ProgramSettings& file, const Option<QString>& option) {
    return file.readString(keyOf(option.key), QString::fromUtf8(option.fallback));
}

// Unlike read(), this gives nothing rather than the fallback without a file, so a caller can tell
// a missing key from a stored value that equals the fallback.
std::optional<int> Options::readStored(const Option<int>& option) const {
    if (!file_) return std::nullopt;
    return file_->readStoredInteger(keyOf(option.key));
}

// Touches the file only: the held value stays as it is and `changed` is not emitted.
void Options::write(const Option<int>& option, int value) {
    if (file_) file_->writeInteger(keyOf(option.key), value);
}

void Options::write(const Option<bool>& option, bool value) {
    if (file_) file_->writeBool(keyOf(option.key), value);
}

void Options::write(const Option<QString>& option, const QString& value) {
    if (file_) file_->writeString(keyOf(option.key), value);
}

// A range takes precedence over a list. In a range of 25 to 255, 300 becomes 255; in a list of 3
// entries, 3 becomes -1.
void Options::setValue(const Option<int>& option, int value) {
    const QString key = keyOf(option.key);
    if (auto range = ranges_.find(key); range != ranges_.end()) {
        range->setPosition(value);
        value = range->position();
    } else if (auto count = entries_.find(key); count != entries_.end()) {
        if (value < 0 || value >= *count) value = -1;
    }
    // Compared after fitting, so a value that is clamped back to the held one tells nobody. A
    // setting not held yet is inserted and announced even when the value equals its fallback.
    if (auto held = ints_.find(key); held != ints_.end() && *held == value) return;
    ints_.insert(key, value);
    emit changed(key);
}

void Options::holdRange(const Option<int>& option, TrackBarRange range) {
    hold(option, range.position());
    ranges_.insert(keyOf(option.key), range);
}

std::optional<TrackBarRange> Options::range(const Option<int>& option) const {
    const auto range = ranges_.find(keyOf(option.key));
    if (range == ranges_.end()) return std::nullopt;
    return *range;
}

void Options::setMinimum(const Option<int>& option, int value) {
    setBound(option, &TrackBarRange::setMinimum, value);
}

void Options::setMaximum(const Option<int>& option, int value) {
    setBound(option, &TrackBarRange::setMaximum, value);
}

void Options::setBound(const Option<int>& option, bool (TrackBarRange::*set)(int), int value) {
    const QString key = keyOf(option.key);
    auto range = ranges_.find(key);
    if (range == ranges_.end()) return;
    // The setter's result tells whether the position moved, not whether the bound was taken, so
    // the old bounds are kept for comparison.
    const TrackBarRange before = *range;
    ((*range).*set)(value);
    if (range->minimum() == before.minimum() && range->maximum() == before.maximum()) return;
    // The slider takes its new range first, as the track bar moves its own position.
    emit limitsChanged(key);
    // The entry is looked up again because a slot of limitsChanged may have inserted into the
    // hash, which invalidates iterators. The position is already pulled in, but ints_ still has
    // the old one: at 220 with a new maximum of 200, setValue sees 220 against 200 and emits
    // `changed`.
    setValue(option, ranges_.find(key)->position());
}

void Options::holdEntries(const Option<int>& option, int count, int index) {
    hold(option, index);
    entries_.insert(keyOf(option.key), count);
}

void Options::setValue(const Option<bool>& option, bool value) {
    const QString key = keyOf(option.key);
    if (auto held = bools_.find(key); held != bools_.end() && *held == value) return;
    bools_.insert(key, value);
    emit changed(key);
}

void Options::setValue(const Option<QString>& option, const QString& value) {
    const QString key = keyOf(option.key);
    if (auto held = texts_.find(key); held != texts_.end() && *held == value) return;
    texts_.insert(key, value);
    emit changed(key);
}

}  // namespace memlet
