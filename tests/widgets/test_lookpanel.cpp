// SPDX-License-Identifier: GPL-3.0-or-later
// The note look panel: the font list, the size box, the colour menu, the live preview, Ok and
// Cancel.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "dock/dock.h"
#include "formfixture.h"
#include "notes/view/colorpopup.h"
#include "notes/view/fontlistbox.h"
#include "notes/view/fontlistdelegate.h"
#include "notes/view/lookpanel.h"
#include "notes/view/notespage.h"
#include "notes/view/sizespinbox.h"
#include "settings/inifile.h"
#include "uikit/navigation.h"

namespace memlet::testing {
namespace {

// Drives the look panel through a whole form with simulated mouse and key input, then checks the
// editor's look, the widgets and the bytes of the look file. Tests usually set a look on the notes
// page, open the panel, change something and close it with Ok, Cancel or Escape. The editor shows
// a change at once as a preview, Ok stores it in the current note's file, and Cancel goes back to
// the look held at opening. Colours keep red in the lowest byte, so kRed is 0x0000FF and kBlue is
// 0xFF0000.
constexpr ColorValue kRed = rgbColor(255, 0, 0);
constexpr ColorValue kBlue = rgbColor(0, 0, 255);

// Shared helpers for the tests. State is set and read through the notes page, not through the
// panel, so an expectation on look() proves that a change really reached the editor.
class LookPanelTest : public FormFixture {
  protected:
    void SetUp() override {
        start();
        // A known look to start from, whatever the editor shows before a note opens.
        setLook(fixedNoteLook());
    }

    LookPanel& panel() { return form_->lookPanel(); }
    NotesPage& page() { return form_->notesPage(); }
    // Reads the editor's look as it is now, preview included. It says nothing about what is
    // stored, so tests of saving read the file as well.
    NoteLook look() { return page().editorLook(); }
    QListWidget* fonts() { return control<QListWidget>("FontSel"); }
    QSpinBox* sizeBox() { return control<QSpinBox>("SelFontSize"); }
    // The spin box's inner line edit. Typing there reaches half-finished texts such as an empty
    // box or a lone "-", which the number alone could not tell from 0.
    QLineEdit* sizeText() { return sizeBox()->findChild<QLineEdit*>(); }

    // Goes past the panel and sets the four parts on the page, so a test can choose the look that
    // the next opening will find.
    void setLook(const NoteLook& l) {
        page().setEditorFontName(l.fontName);
        page().setEditorFontSize(l.fontSize);
        page().setEditorBackground(l.background);
        page().setEditorTextColor(l.text);
    }

    // The note "A" is current, as after opening it; its look file is Data/A.ini.
    void makeNoteCurrent() {
        // The current name decides which file Ok writes. The editor is enabled as well because a
        // disabled widget can't take the keyboard focus, which the focus tests expect it to get
        // back.
        form_->notesModel().makeCurrent(QStringLiteral("A"));
        control<QPlainTextEdit>("Note")->setEnabled(true);
    }

    // Opens the panel as a user does, by the look button. An ASSERT that fails in here leaves only
    // this helper, so the calling test still runs on.
    void open() {
        QTest::mouseClick(control<QPushButton>("N_Menu"), Qt::LeftButton);
        settle();
        ASSERT_TRUE(control<QFrame>("SettPanel")->isVisible());
    }
    void ok() { QTest::mouseClick(control<QPushButton>("bSettApply"), Qt::LeftButton); }
    void cancel() { QTest::mouseClick(control<QPushButton>("bSettCancel"), Qt::LeftButton); }

    // Opens the colour menu from one of the colour buttons and picks the swatch of `color`.
    void pick(QPushButton* button, ColorValue color) {
        QTest::mouseClick(button, Qt::LeftButton);
        // The menu must be the active popup before a swatch is clicked; otherwise the click would
        // test nothing about a menu the user could see.
        ASSERT_EQ(QApplication::activePopupWidget(), control<ColorPopup>("ColorMenu"));
        const auto& all = ColorPopup::swatches();
        // A swatch's position in swatches() is also its button number, so the index found here is
        // handed on to swatchButton(). If a colour occurred twice, the first one would be clicked.
        const auto it = std::find_if(all.begin(), all.end(),
                                     [color](const auto& s) { return s.color == color; });
        ASSERT_NE(it, all.end());
        QTest::mouseClick(control<ColorPopup>("ColorMenu")->swatchButton(int(it - all.begin())),
                          Qt::LeftButton);
        settle();
        EXPECT_FALSE(control<ColorPopup>("ColorMenu")->isVisible());
    }

    // The panel counts as locking the form only if both menu buttons and the page tabs are
    // disabled together. The result is the state of NL_Menu; if one of the others disagrees, the
    // test fails but the value is still returned.
    bool locked() {
        const bool l = !control<QPushButton>("NL_Menu")->isEnabled();
        EXPECT_EQ(l, !control<QPushButton>("N_Menu")->isEnabled());
        EXPECT_EQ(l, !control<QTabWidget>("PageControl1")->isEnabled());
        return l;
    }

    QStringList rows() {
        QStringList r;
        for (int i = 0; i < fonts()->count(); ++i) r << fonts()->item(i)->text();
        return r;
    }

    // Judges a row by its centre, so a row cut off at the edge still counts as visible while its
    // middle shows. Both rectangles are in viewport coordinates.
    bool rowInView(int row) {
        const QRect r = fonts()->visualItemRect(fonts()->item(row));
        return fonts()->viewport()->rect().contains(r.center());
    }

    // Drags with `button` from `at` (in `handle`) by `by`.
    static void drag(QWidget* handle, QPoint at, QPoint by,
                     Qt::MouseButton button = Qt::LeftButton) {
        // Positions are the handle's own, and the handle moves with the panel.
        QTest::mousePress(handle, button, {}, at);
        // The handle has not moved yet, so the target is the press point plus the offset: (3, 3)
        // dragged by (-40, 25) gives (-37, 28).
        QTest::mouseMove(handle, at + by);
        // By now the handle has followed the pointer, which is therefore over the press point
        // again. Releasing at `at + by` would mean a second movement of the same length.
        QTest::mouseRelease(handle, button, {}, at);
    }

    // The faces in the order of the panel's rows. Tests rely on this and use one index for both,
    // so faces[2] is expected in row 2.
    QStringList faces = FontListBox::installedFaces();
};

TEST_F(LookPanelTest, OpeningLocksShowsTheInstalledFacesAndChoosesTheEditorsFace) {
    ASSERT_GE(faces.size(), 2);
    // The last face, so that choosing it must scroll the list.
    const NoteLook before{faces.last(), 11, kBlue, kRed};
    setLook(before);
    EXPECT_FALSE(control<QFrame>("SettPanel")->isVisible());
    // The second round finds a list that is already filled, so rows that were added instead of
    // replaced would double the count.
    for (int opening = 0; opening < 2; ++opening) {
        open();
        EXPECT_EQ(control<QFrame>("SettPanel")->parentWidget(), form_->body());
        EXPECT_EQ(control<QFrame>("SettPanel")->pos(), QPoint(220, 57));
        EXPECT_EQ(control<QFrame>("SettPanel")->size(), QSize(205, 281));
        EXPECT_TRUE(locked());
        // Every installed family once, without the foundry that tells two of them apart, sorted
        // by name; a second opening replaces the rows.
        const QStringList r = rows();
        EXPECT_EQ(r.size(), faces.size());
        for (QString face : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(face)) {
                // Cuts a foundry in square brackets from the end of the name, so "Courier
                // [Foundry]" becomes "Courier". Two families that differ only there become one
                // face, which must have a single row.
                face.remove(QRegularExpression(QStringLiteral(R"( \[[^\]]*\]$)")));
                EXPECT_EQ(r.count(face), 1) << face.toStdString();
            }
        // Compares neighbours without regard to case. Zero is allowed, so two names that differ
        // only in case may stand in either order.
        for (int i = 1; i < r.size(); ++i)
            EXPECT_LE(QString::compare(r[i - 1], r[i], Qt::CaseInsensitive), 0)
                << r[i].toStdString();
        ASSERT_EQ(fonts()->selectedItems().size(), 1);
        EXPECT_EQ(fonts()->selectedItems().front()->text(), before.fontName);
        EXPECT_TRUE(rowInView(fonts()->currentRow()));
        EXPECT_EQ(sizeText()->text(), QStringLiteral("11"));
        EXPECT_EQ(QApplication::focusWidget(), fonts());
        // Choosing the editor's own face and size previewed nothing new.
        EXPECT_EQ(look(), before);
        EXPECT_EQ(panel().lookAtOpen(), before);
        cancel();
        EXPECT_FALSE(control<QFrame>("SettPanel")->isVisible());
        EXPECT_FALSE(locked());
    }
}

TEST_F(LookPanelTest, AFaceNotInTheListOrInAnotherCaseChoosesNoRow) {
    ASSERT_FALSE(faces.isEmpty());
    // Needs a spelling that really differs from the installed one. A name that is all capitals
    // already is unchanged by toUpper(), so it is put in lower case instead.
    QString otherCase = faces.front().toUpper();
    if (otherCase == faces.front()) otherCase = faces.front().toLower();
    ASSERT_FALSE(faces.contains(otherCase));
    // Besides an unknown name, the near misses are another case, the last letter missing and a
    // space added. None may pick a row, so only an exact match does.
    for (const QString& face :
         {QStringLiteral("No Such Face 123"), otherCase,
          faces.front().left(faces.front().size() - 1), faces.front() + QLatin1Char(' ')}) {
        SCOPED_TRACE(face.toStdString());
        setLook(NoteLook{face, 9, clWhite, clBlack});
        // Scrolled to the end beforehand, so that finding 0 after opening shows the list was taken
        // back to its top.
        fonts()->verticalScrollBar()->setValue(fonts()->verticalScrollBar()->maximum());
        open();
        EXPECT_TRUE(fonts()->selectedItems().isEmpty());
        EXPECT_EQ(fonts()->verticalScrollBar()->value(), 0);
        EXPECT_EQ(sizeText()->text(), QStringLiteral("9"));
        // With no row chosen, opening must leave the editor's unknown face alone and not replace
        // it with an installed one.
        EXPECT_EQ(look().fontName, face);
        // The first arrow key takes the first row.
        QTest::keyClick(fonts(), Qt::Key_Down);
        EXPECT_EQ(look().fontName, faces.front());
        cancel();
        EXPECT_EQ(look().fontName, face);
        EXPECT_FALSE(locked());
    }
}

TEST_F(LookPanelTest, OpensAt220_57AgainAfterADragByItsBodyOrItsLabel) {
    // Any mouse button pressed on the panel or on its label drags it.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        for (QWidget* handle :
             {static_cast<QWidget*>(control<QFrame>("SettPanel")),
              static_cast<QWidget*>(control<QFrame>("SettPanel")->findChild<QLabel*>("Label5"))}) {
            SCOPED_TRACE(handle->objectName().toStdString() + " button " +
                         std::to_string(int(button)));
            open();
            drag(handle, QPoint(3, 3), QPoint(-40, 25), button);
            // From (220, 57) moved by (-40, 25) the panel stands at (180, 82).
            EXPECT_EQ(control<QFrame>("SettPanel")->pos(), QPoint(180, 82));
            cancel();
            open();
            EXPECT_EQ(control<QFrame>("SettPanel")->pos(), QPoint(220, 57));
            cancel();
        }
}

TEST_F(LookPanelTest, ArrowKeysAndClicksPreviewEachFace) {
    // The loop below goes down to faces[3], so four faces are the least it can work with.
    ASSERT_GE(faces.size(), 4);
    setLook(NoteLook{faces[0], 8, clWhite, clBlack});
    open();
    for (int i = 1; i < 4; ++i) {
        QTest::keyClick(fonts(), Qt::Key_Down);
        EXPECT_EQ(look().fontName, faces[i]);
    }
    QTest::keyClick(fonts(), Qt::Key_Up);
    EXPECT_EQ(look().fontName, faces[2]);
    const QRect first = fonts()->visualItemRect(fonts()->item(0));
    // The row's rectangle is in viewport coordinates, so the click goes to the viewport and not to
    // the list widget around it.
    QTest::mouseClick(fonts()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(look().fontName, faces[0]);
    // Asks the editor widget for its font too, since look() alone would not show that the face was
    // applied to it.
    EXPECT_EQ(control<QPlainTextEdit>("Note")->font().family(), faces[0]);
}

TEST_F(LookPanelTest, SizeBoxPreviewsEveryChangeOfItsText) {
    makeNoteCurrent();
    open();
    std::vector<int> previews;
    // Connected after the panel is open: Qt calls slots in the order of their connection, so
    // handlers connected earlier have run by the time the size is read here.
    QObject::connect(qobject_cast<SizeSpinBox*>(sizeBox()), &SizeSpinBox::sizeTextChanged,
                     [&] { previews.push_back(look().fontSize); });

    sizeText()->selectAll();
    QTest::keyClick(sizeText(), Qt::Key_Delete);
    EXPECT_EQ(sizeText()->text(), QString());
    QTest::keyClicks(sizeText(), "14");
    // Three changes of the text give three previews: the emptied box counts as 0, the first digit
    // gives 1 and the second makes 14. Nothing waits for the number to be complete.
    EXPECT_EQ(previews, (std::vector<int>{0, 1, 14}));
    cancel();
    EXPECT_EQ(look().fontSize, 8);
}

TEST_F(LookPanelTest, SizeBoxTakesDigitsAndALeadingMinusOnly) {
    // The keys sent, the text that is left in the box, and the size the editor previews for that
    // text.
    struct Row {
        const char* typed;
        const char* text;
        int size;
    };
    // Unfit keys are dropped one by one while the rest stay: "1a2" leaves "12" and " 9.5" leaves
    // "95". A minus is taken only at the start, and just once. The largest int, 2147483647, still
    // fits; of eleven nines only nine stay, because a tenth would go past it.
    for (const Row& r :
         {Row{"-3", "-3", -3}, Row{"0", "0", 0}, Row{"-", "-", 0}, Row{"1a2", "12", 12},
          Row{"+5", "5", 5}, Row{"5-", "5", 5}, Row{"--7", "-7", -7}, Row{" 9.5", "95", 95},
          Row{"x", "", 0}, Row{"2147483647", "2147483647", 2147483647},
          Row{"99999999999", "999999999", 999999999}}) {
        SCOPED_TRACE(r.typed);
        open();
        sizeText()->clear();
        QTest::keyClicks(sizeText(), r.typed);
        EXPECT_EQ(sizeText()->text(), QString::fromLatin1(r.text));
        EXPECT_EQ(look().fontSize, r.size);
        cancel();
    }
}

TEST_F(LookPanelTest, ANegativeSizeReachesTheEditorAndTheFile) {
    makeNoteCurrent();
    open();
    sizeText()->clear();
    QTest::keyClicks(sizeText(), "-12");
    EXPECT_EQ(look().fontSize, -12);
    ok();
    IniFile file(path("Data/A.ini"));
    // Read back as text, so the sign has to survive the way from the box through the preview into
    // the file.
    EXPECT_EQ(file.readString("Options", "FontSize", ""), QStringLiteral("-12"));
}

TEST_F(LookPanelTest, ArrowsAndTheWheelStepTheSizeByOne) {
    // Starting at 0 makes the steps cross zero: up to 1, twice down to -1, then one wheel notch up
    // to 0 again. A lower limit at 0 or 1 would show.
    setLook(NoteLook{QStringLiteral("x"), 0, clWhite, clBlack});
    open();
    sizeBox()->setFocus();
    QTest::keyClick(sizeBox(), Qt::Key_Up);
    EXPECT_EQ(look().fontSize, 1);
    QTest::keyClick(sizeBox(), Qt::Key_Down);
    QTest::keyClick(sizeBox(), Qt::Key_Down);
    EXPECT_EQ(look().fontSize, -1);
    const QPoint at = sizeBox()->rect().center();
    // Qt gives wheel angles in eighths of a degree, so 120 is 15 degrees, one notch of an ordinary
    // wheel. The positive sign means turning away from the user, which raises the size.
    QWheelEvent notch(at, sizeBox()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(sizeBox(), &notch);
    EXPECT_EQ(look().fontSize, 0);
    // An empty box counts as 0, so the arrow goes on from there.
    sizeText()->clear();
    QTest::keyClick(sizeBox(), Qt::Key_Up);
    EXPECT_EQ(look().fontSize, 1);
}

TEST_F(LookPanelTest, KeysAfterThePanelClosesGoToTheEditor) {
    makeNoteCurrent();
    // Each way of closing, from the control that has the focus at that moment.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Ok", [&] { ok(); }},
        {"Отмена", [&] { cancel(); }},
        {"Escape in the list", [&] { QTest::keyClick(fonts(), Qt::Key_Escape); }},
        {"Escape in the size box",
         [&] {
             // Opening puts the focus in the font list, so it is moved first to make this case
             // start from the size box.
             sizeText()->setFocus();
             QTest::keyClick(sizeText(), Qt::Key_Escape);
         }},
        {"Escape on a button",
         [&] {
             control<QPushButton>("bBkColor")->setFocus();
             QTest::keyClick(control<QPushButton>("bBkColor"), Qt::Key_Escape);
         }},
    };
    QString typed;
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        open();
        EXPECT_EQ(QApplication::focusWidget(), fonts());
        close();
        settle();
        EXPECT_FALSE(control<QFrame>("SettPanel")->isVisible());
        EXPECT_FALSE(locked());
        EXPECT_EQ(QApplication::focusWidget(), control<QPlainTextEdit>("Note"));
        // With no widget named, QTest sends the key to the one that has the focus. Naming the
        // editor here would hide a focus left in the closed panel.
        QTest::keyClicks(nullptr, "k");
        typed += 'k';
        // The text grows by one letter a round, from "k" to "kkkkk" after the five ways, so a key
        // that was lost or doubled in one round is noticed there.
        EXPECT_EQ(control<QPlainTextEdit>("Note")->toPlainText(), typed);
    }
}

TEST_F(LookPanelTest, EnterInTheSizeBoxPreviewsTheSizeAndKeepsThePanelOpen) {
    struct Row {
        const char* typed;
        int size;
    };
    makeNoteCurrent();
    // Covers texts that are not a plain number: an empty box and a lone minus count as 0, and
    // leading zeros are ignored, so "007" gives 7.
    for (const Row& r : {Row{"14", 14}, Row{"", 0}, Row{"-", 0}, Row{"-5", -5}, Row{"007", 7}}) {
        SCOPED_TRACE(r.typed);
        open();
        sizeText()->setFocus();
        sizeText()->clear();
        QTest::keyClicks(sizeText(), r.typed);
        QTest::keyClick(sizeText(), Qt::Key_Return);
        settle();
        EXPECT_EQ(look().fontSize, r.size);
        // Compares the value of the text, not the text itself, so the box may keep "007" or
        // rewrite it as "7" after Enter.
        EXPECT_EQ(SizeSpinBox::valueOf(sizeText()->text()), r.size);
        EXPECT_TRUE(control<QFrame>("SettPanel")->isVisible());
        EXPECT_TRUE(locked());
        // Enter must not act as Ok: the note is current, so an Ok would have created this file.
        EXPECT_FALSE(exists("Data/A.ini"));
        cancel();
    }
}

TEST_F(LookPanelTest, OkWithoutChangeWritesTheFourKeysInOrderAndCreatesTheFile) {
    struct Row {
        NoteLook look;
        QByteArray bytes;
    };
    // The second row holds the less usual values: a face that isn't installed, size 0, a mixed
    // colour and a named system colour. rgbColor(255, 128, 0) is written as $000080FF, with blue
    // first and red last, while clWindowText keeps its name.
    const std::vector<Row> rows = {
        {fixedNoteLook(),
         "[Options]\r\nFontName=MS Sans Serif\r\nFontSize=8\r\nBkColor=clWhite\r\n"
         "FontColor=clBlack\r\n"},
        {NoteLook{QStringLiteral("No Such Face"), 0, rgbColor(255, 128, 0), clWindowText},
         "[Options]\r\nFontName=No Such Face\r\nFontSize=0\r\nBkColor=$000080FF\r\n"
         "FontColor=clWindowText\r\n"},
    };
    makeNoteCurrent();
    for (const Row& r : rows) {
        // Each round must create the file anew. With the first round's file left in place, the
        // order of the keys would already be given.
        QFile::remove(path("Data/A.ini"));
        setLook(r.look);
        open();
        ok();
        EXPECT_FALSE(control<QFrame>("SettPanel")->isVisible());
        EXPECT_FALSE(locked());
        // Compares whole bytes, so the order of the keys, their spelling and the CRLF line ends
        // are all fixed here.
        EXPECT_EQ(readFile("Data/A.ini"), r.bytes);
        EXPECT_EQ(look(), r.look);
    }
}

TEST_F(LookPanelTest, OkKeepsWhatElseTheLookFileHolds) {
    makeNoteCurrent();
    // Written only after the note became current, so the editor still has size 8. Ok must replace
    // the 30 with that 8 and leave the foreign section and the extra key as they are.
    writeFile("Data/A.ini", "[Other]\r\nx=1\r\n[Options]\r\nFontSize=30\r\nExtra=2\r\n");
    open();
    ok();
    IniFile file(path("Data/A.ini"));
    EXPECT_EQ(file.readString("Other", "x", ""), QStringLiteral("1"));
    EXPECT_EQ(file.readString("Options", "Extra", ""), QStringLiteral("2"));
    EXPECT_EQ(file.readString("Options", "FontSize", ""), QStringLiteral("8"));
    EXPECT_EQ(file.readString("Options", "FontColor", ""), QStringLiteral("clBlack"));
}

TEST_F(LookPanelTest, OkWithNoCurrentNoteStoresNothingAndKeepsThePreview) {
    // No note was made current, so Ok has no file to write to. It still closes the panel, and the
    // previewed size 20 stays in the editor.
    open();
    sizeText()->clear();
    QTest::keyClicks(sizeText(), "20");
    ok();
    EXPECT_FALSE(control<QFrame>("SettPanel")->isVisible());
    EXPECT_FALSE(locked());
    EXPECT_EQ(look().fontSize, 20);
    // The whole folder must be empty, which also rules out a look file under some other name.
    EXPECT_TRUE(QDir(path("Data")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(doubles_.messages->shown.empty());
}

TEST_F(LookPanelTest, OkThatCannotWriteShowsTheErrorAfterHiding) {
    makeNoteCurrent();
    // A folder of that name can't be opened as a file, so the write fails without any need to
    // change permissions.
    QDir().mkpath(path("Data/A.ini"));  // a folder in the file's place
    open();
    ok();
    // The failed write must not keep the panel open; the user gets exactly one message, with the
    // full path of the file.
    EXPECT_FALSE(control<QFrame>("SettPanel")->isVisible());
    ASSERT_EQ(doubles_.messages->errors().size(), 1u);
    EXPECT_EQ(doubles_.messages->errors().front(),
              "Unable to write to " + path("Data/A.ini") + ".");
}

TEST_F(LookPanelTest, CancelRestoresAllFourAfterChangingAllFour) {
    ASSERT_GE(faces.size(), 2);
    makeNoteCurrent();
    // Differs from the new look in all four parts, so a part that Cancel forgot would show in the
    // comparison with `before`.
    const NoteLook before{faces[0], 10, clWhite, clBlack};
    // Отмена, or Escape in the open panel, which acts as Отмена.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Отмена");
        setLook(before);
        open();
        QTest::keyClick(fonts(), Qt::Key_Down);
        sizeText()->selectAll();
        QTest::keyClicks(sizeText(), "30");
        pick(control<QPushButton>("bBkColor"), kBlue);
        pick(control<QPushButton>("bFontColor"), kRed);
        // Makes sure that all four changes arrived before closing. Otherwise a preview that did
        // nothing would pass as one that was restored.
        EXPECT_EQ(look(), (NoteLook{faces[1], 30, kBlue, kRed}));
        if (escape) {
            // The offscreen platform leaves the closed menu active; a window system gives the
            // activation back to the window.
            form_->activateWindow();
            settle();
            // The colour menus have taken the focus in the meantime, so it is put back into the
            // panel before Escape is sent.
            sizeText()->setFocus();
            QTest::keyClick(sizeText(), Qt::Key_Escape);
        } else {
            cancel();
        }
        EXPECT_EQ(look(), before);
        EXPECT_EQ(control<QPlainTextEdit>("Note")->palette().color(QPalette::Base),
                  QColor(Qt::white));
        EXPECT_FALSE(control<QFrame>("SettPanel")->isVisible());
        EXPECT_FALSE(locked());
        EXPECT_FALSE(exists("Data/A.ini"));
    }
}

TEST_F(LookPanelTest, EachColourButtonSetsOnlyItsOwnColour) {
    open();
    // The buttons are used in turn, text, background, text again, and the other colour is checked
    // after each pick. A pick still bound to the button used before would change the wrong one.
    pick(control<QPushButton>("bFontColor"), kRed);
    EXPECT_EQ(look().text, kRed);
    EXPECT_EQ(look().background, clWhite);
    pick(control<QPushButton>("bBkColor"), kBlue);
    EXPECT_EQ(look().background, kBlue);
    EXPECT_EQ(look().text, kRed);
    EXPECT_EQ(control<QPlainTextEdit>("Note")->palette().color(QPalette::Base), QColor(Qt::blue));
    EXPECT_EQ(control<QPlainTextEdit>("Note")->palette().color(QPalette::Text), QColor(Qt::red));
    pick(control<QPushButton>("bFontColor"), clWhite);
    EXPECT_EQ(look().text, clWhite);
    EXPECT_EQ(look().background, kBlue);
}

TEST_F(LookPanelTest, TheColourMenuStartsAtTheEditorsColourAndClosingItChangesNothing) {
    setLook(NoteLook{QStringLiteral("x"), 8, kBlue, kRed});
    open();
    struct Row {
        QPushButton* button;
        ColorValue current;
    };
    for (const Row& r : {Row{control<QPushButton>("bBkColor"), kBlue},
                         Row{control<QPushButton>("bFontColor"), kRed}}) {
        SCOPED_TRACE(r.button->objectName().toStdString());
        for (bool byEscape : {true, false}) {
            QTest::mouseClick(r.button, Qt::LeftButton);
            ColorPopup* menu = control<ColorPopup>("ColorMenu");
            ASSERT_EQ(QApplication::activePopupWidget(), menu);
            // The window still counts as active: the auto-hide watch leaves it alone.
            EXPECT_TRUE(form_->isActiveWindow());
            // The same menu serves both buttons, so it must take over the current colour of the
            // button that opened it: blue for the background, red for the text.
            EXPECT_EQ(menu->CurrentColor(), r.current);
            int checked = 0;
            for (int i = 0; i < int(ColorPopup::swatches().size()); ++i)
                if (menu->swatchButton(i)->isChecked()) {
                    ++checked;
                    EXPECT_EQ(ColorPopup::swatches()[i].color, r.current);
                }
            // Exactly one mark: if the blue swatch stayed checked when the menu opens for red, the
            // count would be 2.
            EXPECT_EQ(checked, 1);
            if (byEscape) {
                // Escape goes to the focused widget, so the focus has to be inside the menu;
                // otherwise the key could close the panel instead.
                ASSERT_TRUE(menu->isAncestorOf(QApplication::focusWidget()));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                menu->close();
            }
            settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            // Both ways of closing without a pick must leave the look as it was, not apply the
            // colour that was marked.
            EXPECT_EQ(look(), (NoteLook{QStringLiteral("x"), 8, kBlue, kRed}));
        }
    }
    EXPECT_TRUE(control<QFrame>("SettPanel")->isVisible());
}

TEST_F(LookPanelTest, TheColourMenuIsEightSwatchesARowOfGreysThenTheNamedPalette) {
    const auto& all = ColorPopup::swatches();
    ASSERT_EQ(all.size(), 64u);
    ColorPopup* menu = control<ColorPopup>("ColorMenu");
    EXPECT_EQ(menu->findChildren<QToolButton*>().size(), 64);
    EXPECT_TRUE(menu->actions().isEmpty());
    // The geometry is read without showing the menu, so it is given its size here first.
    menu->adjustSize();
    for (int i = 0; i < 64; ++i) {
        const QRect g = menu->swatchButton(i)->geometry();
        // The first swatch of the same row of eight: for i = 13 it is 13 - 5 = 8. Sharing its top
        // edge is what puts a swatch in that row.
        const QRect rowStart = menu->swatchButton(i - i % 8)->geometry();
        EXPECT_EQ(g.top(), rowStart.top()) << i;
        if (i % 8) {
            EXPECT_GT(g.left(), menu->swatchButton(i - 1)->geometry().left()) << i;
        }
        if (i >= 8) {
            // The swatch eight places earlier is the one directly above, so 13 must lie lower than
            // 5.
            EXPECT_GT(g.top(), menu->swatchButton(i - 8)->geometry().top()) << i;
        }
    }
    EXPECT_EQ(all[0].color, clWhite);
    EXPECT_EQ(all[23].color, clBlack);
    for (int i = 0; i < 24; ++i) {
        const ColorValue c = all[i].color;
        // A colour is a grey when its three lowest bytes are equal, as in 0x808080. After that,
        // one byte is enough to compare the brightness of neighbours.
        EXPECT_TRUE((c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF)) << i;
        if (i) {
            // Strictly darker from one to the next, so no grey occurs twice on the way from white
            // at 0 to black at 23.
            EXPECT_LT(c & 0xFF, all[i - 1].color & 0xFF) << i;
        }
    }
    QStringList names;
    for (int i = 24; i < 64; ++i) {
        EXPECT_FALSE(all[i].name.isEmpty()) << i;
        EXPECT_EQ(menu->swatchButton(i)->toolTip(), all[i].name);
        names << all[i].name;
    }
    names.removeDuplicates();
    // The 64 swatches less the 24 greys leave 40, and the count holds only if no two of them share
    // a name.
    EXPECT_EQ(names.size(), 40);
}

TEST_F(LookPanelTest, HidingTheWindowClosesThePanelAndKeepsThePreviewUnsaved) {
    makeNoteCurrent();
    memlet::Dock& dock = form_->dock();
    // The window has to be shown first, so that the next toggle is a real hide with the look panel
    // and the colour menu both open.
    dock.TogglePanel(dock.PanelShown);
    ASSERT_TRUE(dock.PanelShown);
    open();
    sizeText()->selectAll();
    QTest::keyClicks(sizeText(), "25");
    QTest::mouseClick(control<QPushButton>("bBkColor"), Qt::LeftButton);
    ASSERT_TRUE(control<ColorPopup>("ColorMenu")->isVisible());

    dock.TogglePanel(dock.PanelShown);
    settle();
    ASSERT_FALSE(dock.PanelShown);
    EXPECT_FALSE(control<QFrame>("SettPanel")->isVisible());
    EXPECT_FALSE(control<ColorPopup>("ColorMenu")->isVisible());
    EXPECT_FALSE(locked());
    // Unlike Cancel, hiding does not go back: the 25 stays in the editor, though nothing is
    // written to the file.
    EXPECT_EQ(look().fontSize, 25);
    EXPECT_FALSE(exists("Data/A.ini"));

    // Opened again, the previewed look is the one to go back to.
    dock.TogglePanel(dock.PanelShown);
    open();
    // The look to return to is taken anew at each opening, so a Cancel now would lead to 25 and
    // not to the 8 from before the first opening.
    EXPECT_EQ(panel().lookAtOpen().fontSize, 25);
    EXPECT_EQ(sizeText()->text(), QStringLiteral("25"));
}

TEST_F(LookPanelTest, ItIsBuiltAtItsFirstOpeningAndAHideBeforeItNeedsNone) {
    // Its font list and colour menu would cost the start as much as a page of controls.
    for (const char* name : {"SettPanel", "FontSel", "SelFontSize", "bSettApply", "ColorMenu"})
        EXPECT_EQ(form_->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    makeNoteCurrent();
    memlet::Dock& dock = form_->dock();
    // One toggle shows the window and the next hides it. The hide closes an open look panel, and
    // here it must manage without building one.
    for (int toggle = 0; toggle < 2; ++toggle) dock.TogglePanel(dock.PanelShown);
    settle();
    ASSERT_FALSE(dock.PanelShown);
    EXPECT_EQ(form_->findChild<QWidget*>(QStringLiteral("SettPanel")), nullptr);

    dock.TogglePanel(dock.PanelShown);
    // The user's click on the look button builds it and opens it, over the name panel.
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("N_Menu")), Qt::LeftButton);
    settle();
    // Looked up with findChild, which gives nullptr for a missing child, so the assertion can tell
    // whether the click built the panel.
    auto* frame = form_->findChild<QFrame*>(QStringLiteral("SettPanel"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->pos(), QPoint(220, 57));
    EXPECT_TRUE(locked());
    const QObjectList& layers = form_->body()->children();
    // Qt keeps sibling widgets in stacking order, the later ones on top, so a higher index means
    // the panel covers the name panel.
    EXPECT_GT(layers.indexOf(frame), layers.indexOf(control<QWidget>("NL_Edit")));
    for (const char* name : {"FontSel", "Label5", "SelFontSize", "bBkColor", "bFontColor",
                             "bSettApply", "bSettCancel"})
        EXPECT_EQ(frame->findChild<QWidget*>(QString::fromLatin1(name))->parentWidget(), frame)
            << name;
    EXPECT_EQ(QApplication::focusWidget(), fonts());
    cancel();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(locked());
}

TEST_F(LookPanelTest, RowsAreSixteenPixelsOrTheirFacesTextHeight) {
    open();
    const QFont listFont = fonts()->font();
    int taller = 0;
    for (int i = 0; i < fonts()->count(); ++i) {
        const QString face = fonts()->item(i)->text();
        QFont f = listFont;
        f.setFamilies({face});
        const int text = QFontMetrics(f).height();
        const int row = fonts()->visualItemRect(fonts()->item(i)).height();
        // The larger of the two counts: a face 13 pixels high gets a row of 16, one of 22 pixels a
        // row of 22.
        EXPECT_EQ(row, std::max(16, text)) << face.toStdString();
        if (text > 16) ++taller;
    }
    // Without a face above 16 pixels the loop has seen only the minimum height, so the test is
    // skipped and not reported as passed.
    if (taller == 0)
        GTEST_SKIP() << "no installed face is taller than 16 pixels at the list's size";
    // Measured in the row's own face, not in the list's font.
    EXPECT_LE(QFontMetrics(listFont).height(), 16);
}

TEST_F(LookPanelTest, TheChosenRowIsFilledWithTheSelectionColourToItsEdge) {
    ASSERT_GE(faces.size(), 3);
    setLook(NoteLook{faces[2], 8, clWhite, clBlack});
    open();
    const QRect row = fonts()->visualItemRect(fonts()->item(2));
    // Grabbing the viewport gives an image in the same coordinates as visualItemRect(), so the
    // row's rectangle can be used to pick its pixels.
    const QImage image = fonts()->viewport()->grab().toImage();
    const QColor highlight = fonts()->palette().color(QPalette::Active, QPalette::Highlight);
    // Right of the name, inside the focus rectangle.
    EXPECT_EQ(image.pixelColor(row.right() - 3, row.center().y()), highlight);
    // A row that isn't chosen must show the plain background at the same distance from the edge,
    // so a list filled with the highlight all over would fail.
    const QRect other = fonts()->visualItemRect(fonts()->item(0));
    EXPECT_EQ(image.pixelColor(other.right() - 3, other.center().y()),
              fonts()->palette().color(QPalette::Active, QPalette::Base));
}

}  // namespace
}  // namespace memlet::testing
