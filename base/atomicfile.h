// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace memlet {

// Replaces the file at `path` with `bytes` through a temporary file that is renamed over it once
// everything is on disk, so that a crash, a kill or a full disk leaves the old file or the new
// one, never a torn or empty one. Refuses a file the user may not write (the rename would
// replace it anyway). Returns the system's reason on failure.
std::optional<QString> replaceFileAtomically(const QString& path, std::string_view bytes);

// Whether `path` is something that opening for reading could block on (a named pipe, a
// device): such a path is never opened.
bool isSpecialFile(const QString& path);

}  // namespace memlet
