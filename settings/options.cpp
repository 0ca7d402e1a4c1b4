// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/options.h"

namespace memlet {

namespace {
QString keyOf(const char* key) { return QLatin1String(key); }
}  // namespace

int readOption(const ProgramSettings& file, const Option<int>& option) {
    return file.readInteger(keyOf(option.key), option.fallback);
}

bool readOption(const ProgramSettings& file, const Option<bool>& option) {
    return file.readBool(keyOf(option.key), option.fallback);
}

QString readOption(const ProgramSettings& file, const Option<QString>& option) {
    return file.readString(keyOf(option.key), QString::fromUtf8(option.fallback));
}

std::optional<int> Options::readStored(const Option<int>& option) const {
    if (!file_) return std::nullopt;
    return file_->readStoredInteger(keyOf(option.key));
}

void Options::write(const Option<int>& option, int value) {
    if (file_) file_->writeInteger(keyOf(option.key), value);
}

void Options::write(const Option<bool>& option, bool value) {
    if (file_) file_->writeBool(keyOf(option.key), value);
}

void Options::write(const Option<QString>& option, const QString& value) {
    if (file_) file_->writeString(keyOf(option.key), value);
}

void Options::setValue(const Option<int>& option, int value) {
    const QString key = keyOf(option.key);
    if (auto fit = fits_.find(key); fit != fits_.end()) value = (*fit)(value);
    if (auto held = ints_.find(key); held != ints_.end() && *held == value) return;
    ints_.insert(key, value);
    emit changed(key);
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
