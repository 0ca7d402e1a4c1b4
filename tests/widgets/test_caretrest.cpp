// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>

#include "uikit/caretrest.h"

namespace {

using namespace std::chrono_literals;

// Runs a CaretRest with a short idle time over a focused editor and watches the application-wide
// cursor flash time, which is 0 while the caret rests. TearDown puts back the time SetUp noted, so
// that no later test inherits a changed one.
class CaretRestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        flashTime_ = QGuiApplication::styleHints()->cursorFlashTime();
        editor_.setPlainText(QStringLiteral("note"));
        editor_.show();
        editor_.activateWindow();
        editor_.setFocus();
    }
    void TearDown() override { QApplication::setCursorFlashTime(flashTime_); }

    int flashTime_ = 0;
    QPlainTextEdit editor_;
};

TEST_F(CaretRestTest, CaretStopsBlinkingWhenIdleAndBlinksAgainAtTheNextKey) {
    // With a flash time of 0 from the start, resting and blinking would look alike.
    ASSERT_GT(flashTime_, 0);
    memlet::CaretRest rest(*qApp, 50ms);
    QTest::qWait(200);
    EXPECT_TRUE(rest.resting());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);

    QTest::keyClick(&editor_, Qt::Key_A);
    EXPECT_FALSE(rest.resting());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime_);
    // The waking key is still typed, at position 0 where setPlainText left the cursor.
    EXPECT_EQ(editor_.toPlainText(), QStringLiteral("anote"));

    // Rests again after the next idle time, and a click wakes it as a key does.
    QTest::qWait(200);
    EXPECT_TRUE(rest.resting());
    QTest::mouseClick(editor_.viewport(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), flashTime_);
}

TEST_F(CaretRestTest, TypingKeepsTheCaretBlinking) {
    memlet::CaretRest rest(*qApp, 100ms);
    // Ten waits of 40 ms outlast the 100 ms limit, so each key must restart the idle time.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(&editor_, Qt::Key_B);
        QTest::qWait(40);
        ASSERT_FALSE(rest.resting()) << "after key " << i;
    }
}

}  // namespace
