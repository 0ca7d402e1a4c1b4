// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

struct Platform;

// Whose the one autostart entry is, seen from one copy of the program. Copies (an installed
// one, portable ones) share the entry; a copy must not take over another's.
enum class AutostartOwner {
    None,         // there is no entry
    ThisCopy,     // it starts this program file, maybe through a link
    NoProgram,    // the file it starts is gone (removed, moved), or it names none
    AnotherCopy,  // it starts another program file that is there
};

struct AutostartClaim {
    AutostartOwner owner;
    bool ticked;      // this copy's box shows the entry as its own
    bool mayRewrite;  // this copy may write the entry again at its start, or remove it
};

// From the real paths, every link resolved: the entry's program (empty when there is no such
// file) and this program's.
AutostartClaim claimAutostart(bool entryExists, const QString& entryRealProgram,
                              const QString& thisRealProgram);

// What the running program, by its own program file, may do with the entry.
AutostartClaim autostartClaim(const Platform& platform);

// The file a program path or a bare command name (looked up in $PATH) stands for, with every
// link resolved; empty when there is no such file.
QString realProgramFile(const QString& program);

}  // namespace memlet
