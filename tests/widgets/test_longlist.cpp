// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the notes list with many names: the widest entry found without shaping every
// name is the one that shaping every name finds, and the list drops down below its field with
// at most 27 rows; the list follows the names it shows as the program changes them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "notes/model/sortednames.h"
#include "notes/view/sortednameslist.h"

namespace memlet {
namespace {

int widestByMeasuringAll(const SortedNamesList& list) {
    const QFontMetrics metrics = list.view()->fontMetrics();
    int widest = -1, index = -1;
    for (int i = 0; i < list.count(); ++i) {
        const int w = metrics.horizontalAdvance(list.itemText(i));
        if (w > widest) {
            widest = w;
            index = i;
        }
    }
    return index;
}

class LongListTest : public ::testing::Test {
  protected:
    LongListTest() : list_(&window_) {
        window_.resize(621, 441);
        list_.setGeometry(58, 8, 247, 21);
        list_.setMaxVisibleItems(27);
        window_.show();
    }
    void expectSameWidest(const QStringList& names, const char* what) {
        list_.setNames(names);
        const int found = list_.widestIndex();
        const int measured = widestByMeasuringAll(list_);
        const QFontMetrics metrics = list_.view()->fontMetrics();
        ASSERT_GE(found, 0) << what;
        // Equal widths may be either entry; the width is what counts.
        EXPECT_EQ(metrics.horizontalAdvance(list_.itemText(found)),
                  metrics.horizontalAdvance(list_.itemText(measured)))
            << what << ": " << list_.itemText(found).toStdString() << " against "
            << list_.itemText(measured).toStdString();
    }

    QWidget window_;
    SortedNamesList list_;
};

TEST_F(LongListTest, TheWidestEntryIsTheOneMeasuringEveryEntryFinds) {
    // Narrow and wide letters, kerning pairs, combining marks, Cyrillic, CJK, a character
    // outside the BMP, a stray byte's escape.
    expectSameWidest(
        {QStringLiteral("iiiiiiiiiiiiiiii"), QStringLiteral("WWWW"), QStringLiteral("AVAVAVAVAV"),
         QStringLiteral("ТоТоТоТоТо"), QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"),
         QStringLiteral("日本語のメモ"), QStringLiteral("x\U0001F600\U0001F600"),
         QString(QChar(char16_t(0xDCE9))) + QStringLiteral("abc"), QStringLiteral("Список дел"),
         QStringLiteral("")},
        "table");
    QRandomGenerator random(3);
    const QString letters = QStringLiteral("iIlWMmwAVToТжЖщШ.,日ü ") + QChar(char16_t(0x0301));
    for (int round = 0; round < 20; ++round) {
        QStringList names;
        for (int i = 0; i < 500; ++i) {
            QString name;
            const int length = 1 + static_cast<int>(random.bounded(30));
            for (int j = 0; j < length; ++j) name += letters.at(random.bounded(letters.size()));
            names << name;
        }
        expectSameWidest(names, "random names");
    }
}

TEST_F(LongListTest, DropsDownBelowItsFieldWithAtMost27Rows) {
    QStringList names;
    for (int i = 0; i < 1000; ++i)
        names << QStringLiteral("Note %1").arg(i, 4, 10, QLatin1Char('0'));
    list_.setNames(names);
    list_.selectIndex(500);
    list_.showPopup();
    QWidget* popup = list_.view()->window();
    ASSERT_TRUE(popup->isVisible());
    QAbstractItemView* view = list_.view();
    const int rowHeight = view->sizeHintForRow(0);
    EXPECT_LE(view->viewport()->height(), 27 * rowHeight + rowHeight / 2);
    EXPECT_GE(view->viewport()->height(), 26 * rowHeight);
    // Below the field, not laid over it.
    EXPECT_GE(popup->mapToGlobal(QPoint(0, 0)).y(),
              list_.mapToGlobal(QPoint(0, list_.height())).y() - 2);
    // A scroll bar reaches the rest.
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    // The selected entry is in sight.
    EXPECT_TRUE(
        view->viewport()->rect().intersects(view->visualRect(view->model()->index(500, 0))));
    list_.hidePopup();
}

// The names change under the list (an entry added, a conflict copy listed, a rename, a removal,
// a new folder's list): the selection stays on the entry it was on, nothing selected included,
// and none of it counts as the user's pick.
TEST(SortedNamesListOfTheModel, FollowsItsNamesAndSelectsNothingByItself) {
    SortedNames names;
    SortedNamesList list(nullptr, &names);
    QSignalSpy picked(&list, &SortedNamesList::userSelected);
    names.insertName(QStringLiteral("b"));
    // A combo box selects the first entry of a list that was empty.
    EXPECT_EQ(list.currentIndex(), -1);
    list.selectIndex(0);
    names.insertName(QStringLiteral("a"));
    EXPECT_EQ(list.currentText(), "b");
    EXPECT_EQ(list.previousIndex(), 1);
    names.insertName(QStringLiteral("c"));
    names.replaceName(1, QStringLiteral("B"));
    EXPECT_EQ(list.currentText(), "B");
    EXPECT_EQ(list.previousIndex(), 1);
    names.removeNameAt(0);
    EXPECT_EQ(list.currentText(), "B");
    EXPECT_EQ(list.previousIndex(), 0);
    names.setNames({QStringLiteral("y"), QStringLiteral("x")});
    EXPECT_EQ(list.names(), QStringList({"x", "y"}));
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(picked.count(), 0);
}

}  // namespace
}  // namespace memlet
