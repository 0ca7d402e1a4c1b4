// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "settings/inifile.h"

namespace memlet {

// The program's own settings file: every key lives in the section "Options".
class ProgramSettings final {
  public:
    // Taken by value and moved on, so a caller's temporary path is not copied again here.
    explicit ProgramSettings(QString path) : file_(std::move(path)) {}

    const QString& path() const { return file_.path(); }

    QString readString(const QString& key, const QString& fallback) const {
        return file_.readString(section(), key, fallback);
    }
    std::int32_t readInteger(const QString& key, std::int32_t fallback) const {
        return file_.readInteger(section(), key, fallback);
    }
    // Gives nothing where readInteger would give its fallback; Options::readStored passes this on.
    std::optional<std::int32_t> readStoredInteger(const QString& key) const {
        return file_.readStoredInteger(section(), key);
    }
    bool readBool(const QString& key, bool fallback) const {
        return file_.readBool(section(), key, fallback);
    }
    // The writers are not const while the readers are, so code given a const reference, such as
    // readOption, can read settings but not change them.
    void writeString(const QString& key, const QString& value) {
        file_.writeString(section(), key, value);
    }
    void writeInteger(const QString& key, std::int32_t value) {
        file_.writeInteger(section(), key, value);
    }
    void writeBool(const QString& key, bool value) { file_.writeBool(section(), key, value); }

    // The one place that names the section: each reader and writer above passes it on, so a key is
    // written where it is later looked up.
    static QString section() { return QStringLiteral("Options"); }

  private:
    // The only state of the class; no setting is cached beside it here.
    IniFile file_;
};

// The settings file: <exeDir>/<argument or base name>.ini, ".ini" always appended.
QString settingsFilePath(const QString& exeDir, const QString& argument, const QString& baseName);

}  // namespace memlet
