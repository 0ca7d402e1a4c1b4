// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

// One argument of an Exec= line, quoted by the Desktop Entry rules when it holds a reserved
// character, then escaped as a desktop-file string value ("\\" for a backslash, "%%" for "%").
QString desktopExecArgument(const QString& argument);

// The whole autostart entry for the program at `programPath`.
QString autostartEntry(const QString& programPath);

}  // namespace memlet
