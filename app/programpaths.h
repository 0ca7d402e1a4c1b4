// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

// The folder of a program file: the path up to its last separator, which is kept only for a
// root ("C:\" on Windows, "/" here).
QString exeDirOfWindowsPath(const QString& programFile);
QString exeDirOfPath(const QString& programFile);

// The base name that names the single-instance lock and the default settings file. Windows
// drops exactly the last four characters of the file name ("notes.exe" -> "notes"); programs
// here carry no extension, so the file name stays whole.
QString baseNameOfWindowsPath(const QString& programFile);
QString baseNameOfPath(const QString& programFile);

}  // namespace memlet
