// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

// One argument of an Exec= line, quoted by the Desktop Entry rules when it holds a reserved
// character, then escaped as a desktop-file string value ("\\" for a backslash, "%%" for "%").
QString desktopExecArgument(const QString& argument);

// A text as a desktop-file string value: "\\", "\n", "\t" and "\r" escaped, blanks kept (GLib and
// dex keep a trailing one). No field codes: the TryExec= form of a path.
QString desktopStringValue(const QString& text);

// The whole autostart entry for the program at `programPath`.
QString autostartEntry(const QString& programPath);

// The program an Exec= value runs, as a launcher reads it: its first argument after the string
// escapes, the quoting and "%%". Empty when the value names none or its quotes do not close.
QString execProgram(const QString& execValue);

// The program a desktop file stands for: its TryExec= (the file whose presence decides whether
// the entry runs) when it has one, otherwise the program of its Exec=. Empty when it has neither.
QString entryProgram(const QString& desktopFile);

}  // namespace memlet
