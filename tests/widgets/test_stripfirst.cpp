// SPDX-License-Identifier: GPL-3.0-or-later
// A start that maps the hidden strip before it builds the pages: the strip lands where the full
// start puts it, nothing is written or asked before the pages exist, and the start-up sequence
// that follows leaves the window as a start in one piece does.
#include <QTabWidget>
#include <utility>

#include "dock/dock.h"
#include "formfixture.h"
#include "platform/testing/testplatform.h"

namespace memlet::testing {
namespace {

// The logical geometry and the real window's, side by side.
using Placed = std::pair<QRect, QRect>;
Placed placedOf(const TForm1& form) {
    return {QRect(form.Left(), form.Top(), form.Width(), form.Height()), form.geometry()};
}

class StripFirst : public FormFixture {
  protected:
    // Where a start in one piece puts the window.
    Placed fullStart(const QByteArray& settings) {
        writeSettings(settings);
        start();
        const Placed placed = placedOf(*form_);
        stop();
        writeSettings(settings);
        return placed;
    }
};

TEST_F(StripFirst, TheStripLandsWhereTheFullStartPutsItAndNothingHappensBeforeThePages) {
    for (const QByteArray& settings :
         {QByteArray(""), QByteArray("Placement=1\r\n"),
          QByteArray("Placement=2\r\nHeight=700\r\n"), QByteArray("Placement=3\r\nWidth=5000\r\n"),
          QByteArray("Placement=7\r\n"), QByteArray("Width=wide\r\nPlacement=2\r\n"),
          QByteArray("Width=100\r\nHeight=90\r\n")}) {
        SCOPED_TRACE(settings.toStdString());
        const Placed expected = fullStart(settings);
        const QByteArray before = settingsBytes();

        form_ =
            std::make_unique<TForm1>(doubles_.platform, QStringList{}, TForm1::Pages::AtFormCreate);
        ASSERT_TRUE(form_->showStripFirst());
        settle();
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(form_->PageControl1, nullptr);
        EXPECT_EQ(placedOf(*form_), expected);
        // Nothing written or asked yet: the sequence does that in its order. Only the lock is
        // taken, so that no second copy maps a strip.
        EXPECT_EQ(settingsBytes(), before);
        EXPECT_TRUE(doubles_.messages->shown.empty());

        form_->FormCreate();
        form_->mainLoopStarted();
        settle();
        EXPECT_EQ(placedOf(*form_), expected);
        ASSERT_NE(form_->PageControl1, nullptr);
        EXPECT_TRUE(form_->PageControl1->isVisible());
        EXPECT_EQ(form_->PageControl1->currentWidget(), form_->NotesPageTab);
        EXPECT_TRUE(form_->ownsInstance());
        stop();
        doubles_.messages->shown.clear();
    }
}

TEST_F(StripFirst, ASecondCopyMapsNothingBeforeItsWarning) {
    start();
    TestPlatform second = makeTestPlatform(dir());
    TForm1 other(second.platform, {}, TForm1::Pages::AtFormCreate);
    EXPECT_FALSE(other.showStripFirst());
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(second.messages->shown.empty());
    other.FormCreate();
    ASSERT_EQ(second.messages->shown.size(), 1u);
    EXPECT_EQ(second.messages->shown[0].kind, RecordingMessageBoxes::Shown::Warning);
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(other.ownsInstance());
}

TEST_F(StripFirst, AnEndAskedForBeforeThePagesExistStoresAndSavesNothing) {
    writeSettings("CurrentNoteName=Work\r\n");
    const QByteArray before = settingsBytes();
    form_ = std::make_unique<TForm1>(doubles_.platform, QStringList{}, TForm1::Pages::AtFormCreate);
    ASSERT_TRUE(form_->showStripFirst());
    form_->mainLoopStarted();
    form_->Exit(EndReason::Signal);
    settle();
    EXPECT_TRUE(form_->quitRequested());
    form_->FormDestroy();
    EXPECT_EQ(settingsBytes(), before);
}

}  // namespace
}  // namespace memlet::testing
