// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/findtexts.h"

#include <gtest/gtest.h>

namespace memlet {
namespace {

// Checks the Russian texts that go with a count. The plural form is picked from the last digits of
// the number, and the find and unread texts must then agree with it in noun, preposition phrase
// and verb.
TEST(RussianPlural, FormsByTheLastDigits) {
    struct Case {
        qint64 count;
        PluralForm form;
    };
    // Endings 11 to 14 outweigh the last digit: 101 is One, but 111 and 112 are Many.
    const Case cases[] = {
        {0, PluralForm::Many},   {1, PluralForm::One},    {2, PluralForm::Few},
        {4, PluralForm::Few},    {5, PluralForm::Many},   {11, PluralForm::Many},
        {12, PluralForm::Many},  {14, PluralForm::Many},  {21, PluralForm::One},
        {22, PluralForm::Few},   {25, PluralForm::Many},  {101, PluralForm::One},
        {111, PluralForm::Many}, {112, PluralForm::Many}, {1004, PluralForm::Few}};
    for (const Case& c : cases) EXPECT_EQ(russianPluralForm(c.count), c.form) << c.count;
}

// After "в" the noun has just two shapes, so 3 and 11 share "заметках" while 21 goes with 1. In
// the unread text the verb changes along with the noun.
TEST(FindTexts, WhatTheBarSays) {
    EXPECT_EQ(hitCountText(3, 10), "3 из 10");
    EXPECT_EQ(hitCountText(1, 1), "1 из 1");
    EXPECT_EQ(hitCountText(0, 0), "Не найдено");
    EXPECT_EQ(hitTotalText(1), "1 совпадение");
    EXPECT_EQ(hitTotalText(3), "3 совпадения");
    EXPECT_EQ(hitTotalText(15), "15 совпадений");
    EXPECT_EQ(notesWithHitsText(1), "в 1 заметке");
    EXPECT_EQ(notesWithHitsText(3), "в 3 заметках");
    EXPECT_EQ(notesWithHitsText(11), "в 11 заметках");
    EXPECT_EQ(notesWithHitsText(21), "в 21 заметке");
    EXPECT_EQ(unreadNotesText(1), "1 заметка не прочитана");
    EXPECT_EQ(unreadNotesText(2), "2 заметки не прочитаны");
    EXPECT_EQ(unreadNotesText(5), "5 заметок не прочитано");
    EXPECT_EQ(unreadNotesText(12), "12 заметок не прочитано");
    EXPECT_EQ(unreadNotesText(23), "23 заметки не прочитаны");
}

}  // namespace
}  // namespace memlet
