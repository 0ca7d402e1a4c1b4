// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace memlet {

enum class Disposal { Missing, Trashed, Deleted, Kept };

// Moves a note's file to the desktop's trash (freedesktop.org), so that its removal can be undone
// from a file manager or `gio trash --restore`: the home trash for a file on its file system, the
// trash at the top of the file's own file system otherwise. Where there is no trash for it,
// deletes it. A folder in a note file's place, or a file that cannot be deleted either, is kept.
Disposal disposeOfNoteFile(const QString& path);

// A note's folder (its history) the same way, as a whole; where there is no trash for it, it is
// deleted with everything in it.
Disposal disposeOfNoteFolder(const QString& path);

}  // namespace memlet
