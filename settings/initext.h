// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The private-profile (INI) format on the bytes of a whole file, with no file I/O: the rules of
// the Windows GetPrivateProfileString / WritePrivateProfileString pair.
namespace memlet::ini {

// The raw value of `key` in `section`, or nothing when the section or the key is missing.
// Lookup ignores ASCII case and blanks around names; the value has its blanks trimmed and one
// pair of matching quotes removed, and is cut to bufferSize - 1 bytes.
std::optional<std::string> readValue(std::string_view document, std::string_view section,
                                     std::string_view key, std::size_t bufferSize = 2048);

// readValue, or the default (trimmed and unquoted like a value) when the key is missing.
std::string readString(std::string_view document, std::string_view section, std::string_view key,
                       std::string_view fallback, std::size_t bufferSize = 2048);

// False for a value that no line of the format can hold: one with a line break or a NUL.
bool fitsOnOneLine(std::string_view value);

// The document with `key` in `section` set to `value`: an existing entry's line is replaced, a
// new entry goes after the last entry of its section, a missing section is appended at the end.
// Every other line keeps its bytes; the lines written end in CR LF. The value reads back exactly
// as given (quoted when the format would trim or unquote it). Nothing, when !fitsOnOneLine(value):
// written as is, it would end early and turn its rest into entries of their own.
std::optional<std::string> writeValue(std::string_view document, std::string_view section,
                                      std::string_view key, std::string_view value);

}  // namespace memlet::ini
