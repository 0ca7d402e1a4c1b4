// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "platform/autostartclaim.h"

namespace memlet {

// Starting the program when the user logs on, under one registration name.
class Autostart {
  public:
    virtual ~Autostart() = default;
    virtual bool exists() const = 0;
    // The program the entry starts, as the entry names it; empty when it names none.
    virtual QString program() const = 0;
    virtual void registerProgram(const QString& programPath) = 0;
    virtual void remove() = 0;

    // What the copy of the program at `programFile` may do with the entry.
    AutostartClaim claimFor(const QString& programFile) const;
};

}  // namespace memlet
