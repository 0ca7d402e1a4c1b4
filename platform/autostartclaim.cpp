// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/autostartclaim.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "platform/platform.h"

namespace memlet {

// Decides whether one copy of the program may show, rewrite or remove the shared autostart entry.
// Both program paths are first reduced to canonical files, so a link and its target compare equal,
// and the decision itself then compares plain strings without touching the disk.
AutostartClaim claimAutostart(bool entryExists, const QString& entryRealProgram,
                              const QString& thisRealProgram) {
    if (!entryExists) return {AutostartOwner::None, false, false};
    if (entryRealProgram.isEmpty()) return {AutostartOwner::NoProgram, true, true};
    // Tested after the empty case: two paths that both failed to resolve are equal too, and would
    // otherwise be taken for the same copy.
    if (entryRealProgram == thisRealProgram) return {AutostartOwner::ThisCopy, true, true};
    return {AutostartOwner::AnotherCopy, false, false};
}

QString realProgramFile(const QString& program) {
    if (program.isEmpty()) return QString();
    const QString path =
        QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() ? info.canonicalFilePath() : QString();
}

AutostartClaim Autostart::claimFor(const QString& programFile) const {
    const bool present = exists();
    return claimAutostart(present, present ? realProgramFile(program()) : QString(),
                          realProgramFile(programFile));
}

AutostartClaim autostartClaim(const Platform& platform) {
    return platform.autostart->claimFor(platform.location->programFile());
}

}  // namespace memlet
