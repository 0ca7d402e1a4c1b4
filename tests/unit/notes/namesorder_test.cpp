// SPDX-License-Identifier: GPL-3.0-or-later
// The notes list's order against the way it was first built: QCollator's sort keys of the
// case-folded names under a stable sort. Both must give the same order, name for name.
#include "notes/store/namesorder.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>
#include <numeric>

namespace {

using memlet::namesOrder;

std::vector<qsizetype> referenceOrder(const QStringList& names, const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    for (const QString& name : names) keys.push_back(collator.sortKey(name.toCaseFolded()));
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    return order;
}

QStringList inOrder(const QStringList& names, const std::vector<qsizetype>& order) {
    QStringList out;
    for (qsizetype i : order) out << names.at(i);
    return out;
}

void expectSameOrder(const QStringList& names, const char* localeName) {
    const QLocale locale(QString::fromLatin1(localeName));
    const std::vector<qsizetype> want = referenceOrder(names, locale);
    const std::vector<qsizetype> got = namesOrder(names, locale);
    ASSERT_EQ(got.size(), want.size());
    // Positions, not only names: equal names must keep their order too.
    EXPECT_EQ(got, want) << localeName << ": " << inOrder(names, got).join(u'|').toStdString()
                         << "\nexpected " << inOrder(names, want).join(u'|').toStdString();
}

// Names that have tripped collations up: case, digits, Cyrillic with ё, names equal once case is
// folded (in file order), prefixes of each other, long common beginnings (keys longer than the
// inline head), ß and the Turkish i's, Scandinavian letters, accents, a stray byte's escape, a
// character outside the BMP, punctuation and spaces, empty names.
const QStringList kTable = {
    QStringLiteral("b"),
    QStringLiteral("a"),
    QStringLiteral("C"),
    QStringLiteral("B"),
    QStringLiteral("A"),
    QStringLiteral("c"),
    QStringLiteral("ab"),
    QStringLiteral("Ab"),
    QStringLiteral("aB"),
    QStringLiteral("AB"),
    QStringLiteral("a1"),
    QStringLiteral("a10"),
    QStringLiteral("a2"),
    QStringLiteral("10"),
    QStringLiteral("9"),
    QStringLiteral("Ёлка"),
    QStringLiteral("ёлка"),
    QStringLiteral("елка"),
    QStringLiteral("Елка"),
    QStringLiteral("жук"),
    QStringLiteral("Жук"),
    QStringLiteral("яблоко"),
    QStringLiteral("Яблоко"),
    QStringLiteral("Список дел на неделю"),
    QStringLiteral("список дел на неделю"),
    QStringLiteral("Список дел на месяц"),
    QStringLiteral("Shopping list for Monday"),
    QStringLiteral("shopping list for monday"),
    QStringLiteral("Shopping list for Friday"),
    QStringLiteral("Straße"),
    QStringLiteral("STRASSE"),
    QStringLiteral("strasse"),
    QStringLiteral("Istanbul"),
    QStringLiteral("İstanbul"),
    QStringLiteral("ıstanbul"),
    QStringLiteral("Åre"),
    QStringLiteral("Aare"),
    QStringLiteral("Ärger"),
    QStringLiteral("Öl"),
    QStringLiteral("Zebra"),
    QStringLiteral("café"),
    QStringLiteral("Cafe"),
    QStringLiteral("CAFÉ"),
    QString(QChar(char16_t(0xDCE9))) + QStringLiteral("te"),
    QStringLiteral("x\U0001F600"),
    QStringLiteral("x"),
    QStringLiteral("a b"),
    QStringLiteral("a-b"),
    QStringLiteral("a.b"),
    QStringLiteral("Ideas..."),
    QStringLiteral(""),
    QString(),
    QStringLiteral(" "),
    QStringLiteral("a"),
    QStringLiteral("A"),
    QStringLiteral("Σίσυφος"),
    QStringLiteral("ΣΊΣΥΦΟΣ"),
    QStringLiteral("日本"),
    QStringLiteral("中文"),
};

const char* const kLocales[] = {"C", "ru_RU", "en_US", "de_DE", "sv_SE", "tr_TR", "da_DK", "ja_JP"};

TEST(NamesOrder, TableOfHardCasesInEveryLocale) {
    for (const char* locale : kLocales) expectSameOrder(kTable, locale);
}

TEST(NamesOrder, RandomNamesInEveryLocale) {
    // Few letters, so that equal and nearly equal names are common.
    const QString letters =
        QStringLiteral("aAbBzZ09 ёЁжЖяЯßéÉ-.Σσςİıﬁẞǅ") + QChar(char16_t(0xDCE9));
    QRandomGenerator random(7);
    for (const char* locale : kLocales) {
        QStringList names;
        for (int i = 0; i < 3000; ++i) {
            QString name;
            const int length = static_cast<int>(random.bounded(14));
            for (int j = 0; j < length; ++j) name += letters.at(random.bounded(letters.size()));
            names << name;
        }
        expectSameOrder(names, locale);
    }
}

// The fast folding stands on this: for every unit it lets through, QString's folding of it is
// QChar's, one unit.
TEST(NamesOrder, FoldsOneForOneHoldsForEveryUnitItAccepts) {
    int accepted = 0;
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        if (!memlet::foldsOneForOne(c)) continue;
        ++accepted;
        const QString folded = QString(QChar(c)).toCaseFolded();
        ASSERT_EQ(folded.size(), 1) << std::hex << static_cast<unsigned>(u);
        ASSERT_EQ(folded.at(0).unicode(), QChar::toCaseFolded(u))
            << std::hex << static_cast<unsigned>(u);
    }
    EXPECT_GT(accepted, 60000);
    EXPECT_FALSE(memlet::foldsOneForOne(u'ß'));
}

TEST(NamesOrder, NoNamesAndOneName) {
    EXPECT_TRUE(namesOrder({}, QLocale(QStringLiteral("ru_RU"))).empty());
    EXPECT_EQ(namesOrder({QStringLiteral("x")}, QLocale::c()), std::vector<qsizetype>{0});
}

}  // namespace
