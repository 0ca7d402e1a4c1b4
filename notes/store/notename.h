// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

// The eight characters no file name may hold (* / : < > ? \ |): a note's name and the data
// folder's name drop or refuse them as they are typed.
bool isForbiddenInFileName(QChar c);

// Note names become file names in the data folder. A usable name stays inside that folder and
// holds nothing a file name should not: no path separator or any of the characters the name
// field drops when typed (* / : < > ? \ |), no control character, and not only dots and blanks
// (the empty name included). Dots inside a name ("Ideas...", "a..b") are harmless: with no
// separator a name cannot climb out of the folder.
bool isUsableNoteName(const QString& name);

}  // namespace memlet
