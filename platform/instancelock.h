// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

// One running copy per program folder and program name: the copies that would share a settings
// file and a data folder exclude each other, whatever their environment. The lock is held until
// the process ends; the kernel releases it even when the process is killed.
class InstanceLock {
  public:
    enum class Result { Acquired, HeldElsewhere, Failed };
    virtual ~InstanceLock() = default;
    // Takes the lock of the program folder `folder` (the one that holds the settings file) for
    // the program `name`.
    virtual Result acquire(const QString& folder, const QString& name) = 0;
    // After `Failed`: why, as the error box says it.
    virtual QString failure() const = 0;
    // The lock file that was used (empty before `acquire`).
    virtual QString path() const = 0;
};

}  // namespace memlet
