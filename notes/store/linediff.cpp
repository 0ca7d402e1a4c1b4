// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/linediff.h"

#include <QSet>
#include <algorithm>
#include <cstdint>

namespace memlet {
namespace {

// The table of the longest common run costs the product of the two middles' lengths.
constexpr std::int64_t kMostCells = 4'000'000;

}  // namespace

std::vector<bool> differingLines(const QStringList& shown, const QStringList& other) {
    const qsizetype n = shown.size(), m = other.size();
    std::vector<bool> differs(static_cast<std::size_t>(n), false);
    // The same lines at both ends are the usual case: only the middle is compared.
    qsizetype head = 0;
    while (head < n && head < m && shown[head] == other[head]) ++head;
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head && shown[n - 1 - tail] == other[m - 1 - tail]) ++tail;
    const qsizetype a = n - head - tail, b = m - head - tail;
    if (a == 0) return differs;
    if (static_cast<std::int64_t>(a) * (b + 1) > kMostCells) {
        const QSet<QString> held(other.begin() + head, other.end() - tail);
        for (qsizetype i = 0; i < a; ++i) differs[head + i] = !held.contains(shown[head + i]);
        return differs;
    }
    // lcs[i][j]: the longest common run of shown[i..] and other[j..] within the middles.
    std::vector<std::int32_t> lcs(static_cast<std::size_t>((a + 1) * (b + 1)), 0);
    auto at = [&](qsizetype i, qsizetype j) -> std::int32_t& { return lcs[i * (b + 1) + j]; };
    for (qsizetype i = a - 1; i >= 0; --i)
        for (qsizetype j = b - 1; j >= 0; --j)
            at(i, j) = shown[head + i] == other[head + j] ? at(i + 1, j + 1) + 1
                                                          : std::max(at(i + 1, j), at(i, j + 1));
    qsizetype i = 0, j = 0;
    while (i < a) {
        if (j < b && shown[head + i] == other[head + j]) {
            ++i;
            ++j;
        } else if (j < b && at(i, j + 1) >= at(i + 1, j)) {
            ++j;
        } else {
            differs[head + i] = true;
            ++i;
        }
    }
    return differs;
}

}  // namespace memlet
