// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace memlet {

// An INI file on disk, read and written through at every call: no cache.
// Reading never fails (a missing or unreadable file reads as defaults); a write replaces the file
// atomically and throws Error("Unable to write to <path>") when it cannot.
class IniFile final {
  public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // Strings are read through a 2048-byte buffer, so at most 2047 bytes of a value arrive.
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    std::int32_t readInteger(const QString& section, const QString& key,
                             std::int32_t fallback) const;
    // The stored integer, none when the key is missing or its value does not parse.
    std::optional<std::int32_t> readStoredInteger(const QString& section, const QString& key) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    bool hasKey(const QString& section, const QString& key) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, std::int32_t value);
    void writeBool(const QString& section, const QString& key, bool value);

  private:
    QString path_;
};

}  // namespace memlet
