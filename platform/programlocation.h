// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

// Where the program file is and which folder holds its settings and notes.
class ProgramLocation {
  public:
    virtual ~ProgramLocation() = default;
    // The program file's full path as the system reports it.
    virtual QString programFile() const = 0;
    // The folder of the program file when the user may write there (a portable copy, a build
    // tree); otherwise the user's own data folder, so that an installed program works too.
    virtual QString exeDir() const = 0;

    // The name of the single-instance lock and of the default settings file: the program
    // file's name. Programs here carry no extension, so nothing is dropped from it.
    QString baseName() const { return baseNameOfPath(programFile()); }
    static QString baseNameOfPath(const QString& programFile) {
        return programFile.mid(programFile.lastIndexOf(QLatin1Char('/')) + 1);
    }
};

}  // namespace memlet
