#pragma once

#include <QString>

namespace memlet {

// One running instance per program base name for the user. The lock is held until the process
// ends; the kernel releases it even when the process is killed.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // True when this process now holds the lock; false when another instance holds it (or the
    // lock could not be made at all, which counts the same).
    virtual bool acquire(const QString& name) = 0;
};

}  // namespace memlet
