// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <vector>

namespace memlet {

// Which lines of `shown` differ from `other`: true for a line that is no part of the longest
// run of lines the two texts share in order. Texts too big to compare line by line in little
// time mark the lines `other` does not hold anywhere.
std::vector<bool> differingLines(const QStringList& shown, const QStringList& other);

}  // namespace memlet
