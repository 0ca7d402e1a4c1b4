// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/model/sortednames.h"

#include "notes/store/namesorder.h"

namespace memlet {
namespace {

// The collator ignores case in the user's locales, but not in the "C" locale; folding first
// ignores it in every locale.
QString folded(const QString& name) { return name.toCaseFolded(); }

}  // namespace

// The default locale is taken here once; setNames passes this collator's own locale to namesOrder,
// so that the full sort and the binary search in insertName go by the same language.
SortedNames::SortedNames(QObject* parent) : QStringListModel(parent), collator_(QLocale()) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

// Works on its own copy of the names: each is moved out at the index that namesOrder gives, and
// the model gets the finished list in one reset.
void SortedNames::setNames(QStringList names) {
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : namesOrder(names, collator_.locale())) sorted.append(std::move(names[i]));
    setStringList(sorted);
}

// An index out of range, such as the -1 of no selection, gives an empty string.
QString SortedNames::nameAt(int index) const {
    return index >= 0 && index < rowCount() ? stringList().at(index) : QString();
}

int SortedNames::insertName(const QString& name) {
    const QString key = folded(name);
    const QStringList& all = stringList();
    int low = 0, high = static_cast<int>(all.size());
    // Finds the first name that sorts after the key. With a, B, b, c and the new name "b", low
    // goes from 0 to 3, high from 4 to 3, and the name lands at 3, behind its equals.
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (collator_.compare(folded(all.at(mid)), key) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    // The row comes in empty and is filled by setData, so views hear of an insertion and then of a
    // change.
    insertRows(low, 1);
    setData(index(low), name);
    return low;
}

void SortedNames::replaceName(int at, const QString& name) {
    if (at < 0 || at >= rowCount()) return;
    setData(index(at), name);
}

void SortedNames::removeNameAt(int at) {
    if (at < 0 || at >= rowCount()) return;
    removeRows(at, 1);
}

int SortedNames::indexOfExact(const QString& name) const {
    return static_cast<int>(stringList().indexOf(name));
}

}  // namespace memlet
