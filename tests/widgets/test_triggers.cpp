// SPDX-License-Identifier: GPL-3.0-or-later
// Calling the window: the grip, the tray icon and the hot key.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include "dock/dock.h"
#include "dock/triggers.h"
#include "formfixture.h"

namespace memlet::testing {
namespace {

class Triggers : public FormFixture {
  protected:
    memlet::Dock& dock() { return form_->dock(); }
    QWidget* grip() { return dock().grip(); }
    bool shown() const { return form_->Left() == 0; }
    void doubleClickGrip() {
        // The toolkit's order: press, release, the second press as a double click, release.
        QTest::mousePress(grip(), Qt::LeftButton);
        QTest::mouseRelease(grip(), Qt::LeftButton);
        QTest::mouseDClick(grip(), Qt::LeftButton);
    }
};

TEST_F(Triggers, GripAndTrayClicksWithAndWithoutTheDoubleClickOption) {
    struct Row {
        const char* name;
        bool doubleClickOption;
        int action;  // 0 grip click, 1 grip double click, 2 tray click, 3 tray double click
        int toggles;
    };
    for (const Row& r :
         {Row{"grip click", false, 0, 1}, Row{"grip click, option on", true, 0, 0},
          Row{"grip double click", false, 1, 2}, Row{"grip double click, option on", true, 1, 1},
          Row{"tray click", false, 2, 1}, Row{"tray click, option on", true, 2, 0},
          Row{"tray double click", false, 3, 2}, Row{"tray double click, option on", true, 3, 1}}) {
        writeSettings(r.doubleClickOption ? "DoubleClick=1\r\n" : "");
        start();
        const QPoint before(form_->Left(), form_->Top());
        switch (r.action) {
            case 0:
                QTest::mouseClick(grip(), Qt::LeftButton);
                break;
            case 1:
                doubleClickGrip();
                break;
            case 2:
                doubles_.tray->click();
                break;
            case 3:
                doubles_.tray->click();
                doubles_.tray->doubleClick();
                break;
        }
        // Two toggles bring the window back where it was.
        const bool expectShown = r.toggles % 2 == 1;
        EXPECT_EQ(shown(), expectShown) << r.name;
        EXPECT_EQ(dock().PanelShown, expectShown) << r.name;
        EXPECT_EQ(dock().watchEnabled(), expectShown) << r.name;
        if (!expectShown) {
            EXPECT_EQ(QPoint(form_->Left(), form_->Top()), before) << r.name;
        }
        stop();
    }
}

TEST_F(Triggers, TrayDoubleClickOfAnotherButtonTogglesOnce) {
    // A right or middle double click comes without a click event.
    start();
    doubles_.tray->doubleClick();
    EXPECT_TRUE(shown());
    // The tray restores the program: the main window ends in the foreground.
    EXPECT_GE(doubles_.foreground->requests, 1);
}

TEST_F(Triggers, TrayFocusOption) {
    struct Row {
        QByteArray settings;
        int requests;
    };
    for (const Row& r : {Row{"", 1}, Row{"FocusOnTrayClick=0\r\n", 0},
                         Row{"FocusOnTrayClick=0\r\nFocusOnCallByHotkey=1\r\n", 1}}) {
        writeSettings(r.settings);
        start();
        doubles_.tray->click();
        ASSERT_TRUE(shown());
        EXPECT_EQ(doubles_.foreground->requests, r.requests) << r.settings.constData();
        // Hiding asks for nothing.
        doubles_.tray->click();
        EXPECT_EQ(doubles_.foreground->requests, r.requests);
        stop();
        doubles_.foreground->requests = 0;
    }
}

TEST_F(Triggers, HotkeyTogglesOnlyForSuperN) {
    writeSettings("EnableHotkey=1\r\n");
    start();
    auto& t = form_->triggers();
    t.hotkeyPressed(t.hotkeyId, 8 | 4, 78);  // Super+Shift+N
    t.hotkeyPressed(t.hotkeyId, 8, 77);      // Super+M
    t.hotkeyPressed(t.hotkeyId, 2, 78);      // Ctrl+N
    EXPECT_FALSE(shown());
    EXPECT_TRUE(doubles_.hotkey->press(8, 78));
    EXPECT_TRUE(shown());
    EXPECT_TRUE(dock().watchEnabled());
    EXPECT_TRUE(doubles_.hotkey->press(8, 78));
    EXPECT_FALSE(shown());
    EXPECT_FALSE(dock().watchEnabled());
    // The identifier in the message is not examined.
    t.hotkeyPressed(12345, 8, 78);
    EXPECT_TRUE(shown());
}

TEST_F(Triggers, HotkeyAsksForTheFocusOnTheUsersBehalfWhateverTheFocusOption) {
    // The user pressed a key to type into the note: the keys must follow it.
    for (const QByteArray& option : {QByteArray("0"), QByteArray("1")}) {
        SCOPED_TRACE(option.constData());
        writeSettings("EnableHotkey=1\r\nFocusOnCallByHotkey=" + option + "\r\n");
        start();
        doubles_.foreground->requests = 0;
        ASSERT_TRUE(doubles_.hotkey->press(8, 78));
        ASSERT_TRUE(shown());
        EXPECT_EQ(doubles_.foreground->userRequests, 1);
        EXPECT_TRUE(dock().showingTakesFocus());
        // The box still makes every showing ask for itself too.
        EXPECT_EQ(doubles_.foreground->requests, option == "1" ? 1 : 0);
        // Hiding asks for nothing.
        ASSERT_TRUE(doubles_.hotkey->press(8, 78));
        EXPECT_EQ(doubles_.foreground->userRequests, 1);
        stop();
        doubles_.foreground->userRequests = 0;
    }
}

TEST_F(Triggers, ClicksAskForNoFocusOnTheUsersBehalf) {
    // The grip's press activates the window itself; the tray follows its own option.
    start();
    QTest::mouseClick(grip(), Qt::LeftButton);
    ASSERT_TRUE(shown());
    QTest::mouseClick(grip(), Qt::LeftButton);
    doubles_.tray->click();
    ASSERT_TRUE(shown());
    EXPECT_EQ(doubles_.foreground->userRequests, 0);
}

TEST_F(Triggers, EnabledAtStartLeavesExactlyOneRegistration) {
    writeSettings("EnableHotkey=1\r\n");
    start();
    EXPECT_EQ(doubles_.hotkey->active.size(), 1u);
    EXPECT_EQ(doubles_.hotkey->registerCalls, 2);  // the box's handler, then the start-up step
    EXPECT_EQ(doubles_.hotkey->active[0].modifiers, 8u);
    EXPECT_EQ(doubles_.hotkey->active[0].key, 78u);
    EXPECT_TRUE(settingsBytes().contains("EnableHotkey=1\r\n"));
}

TEST_F(Triggers, HotkeyBoxRegistersAndUnregistersAtOnce) {
    start();
    auto* box = control<QCheckBox>("isEnableHotkey");
    EXPECT_TRUE(doubles_.hotkey->active.empty());
    box->click();
    EXPECT_EQ(doubles_.hotkey->active.size(), 1u);
    EXPECT_TRUE(settingsBytes().contains("EnableHotkey=1\r\n"));
    box->click();
    EXPECT_TRUE(doubles_.hotkey->active.empty());
    EXPECT_TRUE(settingsBytes().contains("EnableHotkey=0\r\n"));
    EXPECT_FALSE(doubles_.hotkey->press(8, 78));
    box->click();
    EXPECT_TRUE(doubles_.hotkey->press(8, 78));
    EXPECT_TRUE(shown());
}

TEST_F(Triggers, AHotkeyThatCannotBeHadIsStoredAndExplained) {
    doubles_.hotkey->refuse = true;
    start();
    control<QCheckBox>("isEnableHotkey")->click();
    EXPECT_TRUE(control<QCheckBox>("isEnableHotkey")->isChecked());
    EXPECT_TRUE(settingsBytes().contains("EnableHotkey=1\r\n"));
    EXPECT_TRUE(doubles_.messages->shown.empty());
    // The whole note on the options page, within the page, and in its tooltip.
    control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto* note = control<QLabel>("hotkeyState");
    EXPECT_EQ(note->text(), QStringLiteral("недоступно: сочетание занято другой программой"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_GE(note->contentsRect().width(), note->fontMetrics().horizontalAdvance(note->text()));
    EXPECT_GE(note->contentsRect().height(), note->fontMetrics().height());
    EXPECT_TRUE(note->parentWidget()->rect().contains(note->geometry()));
    EXPECT_EQ(note->toolTip(), note->text());
    control<QCheckBox>("isEnableHotkey")->click();
    EXPECT_TRUE(note->text().isEmpty());
    EXPECT_TRUE(note->toolTip().isEmpty());
}

TEST_F(Triggers, TrayBoxSwitchesTheIconAndStoresItsRealState) {
    writeSettings("EnableHotkey=1\r\n");
    start();
    control<QCheckBox>("isTrayIcon")->click();
    EXPECT_FALSE(doubles_.tray->isOn());
    EXPECT_TRUE(settingsBytes().contains("TrayIcon=0\r\n"));
    // The grip and the hot key still work.
    QTest::mouseClick(grip(), Qt::LeftButton);
    EXPECT_TRUE(shown());
    doubles_.hotkey->press(8, 78);
    EXPECT_FALSE(shown());

    // A refused switch stores the icon's state, not the box's.
    doubles_.tray->refuse = true;
    control<QCheckBox>("isTrayIcon")->click();
    EXPECT_TRUE(control<QCheckBox>("isTrayIcon")->isChecked());
    EXPECT_TRUE(settingsBytes().contains("TrayIcon=0\r\n"));
}

TEST_F(Triggers, StoredTrayOffUnticksTheBoxAndWritesItBack) {
    writeSettings("TrayIcon=0\r\n");
    start();
    EXPECT_FALSE(doubles_.tray->isOn());
    EXPECT_FALSE(control<QCheckBox>("isTrayIcon")->isChecked());
    EXPECT_TRUE(settingsBytes().contains("TrayIcon=0\r\n"));
}

TEST_F(Triggers, GripClickBringsTheNotesTabToTheFront) {
    start();
    control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QTest::mouseClick(grip(), Qt::LeftButton);
    EXPECT_EQ(control<QTabWidget>("PageControl1")->currentIndex(), 0);
}

}  // namespace
}  // namespace memlet::testing
