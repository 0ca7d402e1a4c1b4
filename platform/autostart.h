// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace memlet {

// Starting the program when the user logs on, under one registration name.
class Autostart {
  public:
    virtual ~Autostart() = default;
    virtual bool exists() const = 0;
    virtual void registerProgram(const QString& programPath) = 0;
    virtual void remove() = 0;
};

}  // namespace memlet
