// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/programsettings.h"

namespace memlet {

QString settingsFilePath(const QString& exeDir, const QString& argument, const QString& baseName) {
    // Joined unchecked: ".ini" is appended even to "work.ini", and a "/" in the argument names a
    // subfolder of the program folder.
    QString name = (argument.isEmpty() ? baseName : argument) + QStringLiteral(".ini");
    if (exeDir.endsWith(QLatin1Char('/'))) return exeDir + name;
    return exeDir + QLatin1Char('/') + name;
}

}  // namespace memlet
