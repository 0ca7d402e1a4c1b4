// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing clipped, nothing unreadable: captions in their designed controls, the thanks box's
// frame clear of its labels, long note names, menus in the window's font, the disabled editor,
// and the font list's names. The desktop test "captions" checks the same at display scale 1.5.
#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "formfixture.h"
#include "notes/view/colorpopup.h"
#include "notes/view/fontlistbox.h"
#include "notes/view/fontlistdelegate.h"
#include "notes/view/lookpanel.h"
#include "notes/view/namepanel.h"
#include "notes/view/notespage.h"
#include "notes/view/sortednameslist.h"
#include "ui/aboutpage.h"
#include "ui/optionspage.h"
#include "uikit/captioncheck.h"

namespace memlet::testing {
namespace {

// The length matters: the name must overflow the notes box, fit the dropped list in an 849-px
// window, and overflow a 621-px window when written three times in a row.
const QString kLongName =
    QStringLiteral("Очень длинное название заметки про отпуск летом 2025 года");

// The tests bring the form into a state first and then measure or grab what it shows, calling
// settle() where a panel, page or popup has just changed. A test that starts the form several
// times must call stop() between the rounds.
class LegibilityTest : public FormFixture {
  protected:
    // Both files are written before start(), so the form comes up with these names and settings
    // already on disk. With empty settings the settings file is not touched.
    void startWith(const QByteArray& names, const QByteArray& settings = {}) {
        writeFile("Data/noteslist", names);
        if (!settings.isEmpty()) writeSettings(settings);
        start();
        slideIn();
    }
    NotesPage& page() { return form_->notesPage(); }
    SortedNamesList* list() { return control<SortedNamesList>("NotesNamesList"); }

    // Checks the form in the state it is in now, so the caller first brings up the page or panel
    // it wants checked and names it in `where`. ADD_FAILURE does not end the test, so one run
    // reports each misfit found, with the size needed and the size given.
    void expectNothingClipped(const char* where) {
        for (const CaptionMisfit& m : captionMisfits(*form_))
            ADD_FAILURE() << where << ": " << m.widget.toStdString() << " \""
                          << m.text.toStdString() << "\" needs " << m.needed.width() << "x"
                          << m.needed.height() << " in " << m.given.width() << "x"
                          << m.given.height();
    }
    // The colour of the editor's middle as the screen shows it.
    QRgb editorPixel() {
        // The point is fixed, counted from the top left of the grabbed image. It gives the
        // background only while no glyph lies there; the notes in these tests get no text.
        return control<QPlainTextEdit>("Note")->viewport()->grab().toImage().pixel(40, 40);
    }
};

TEST_F(LegibilityTest, LookPanelKeepsItsDesignedPlacesAndSizes) {
    startWith("A\r\n");
    // The options page has a Label5 of its own.
    auto* lookLabel = control<QFrame>("SettPanel")->findChild<QLabel*>("Label5");
    // A fatal check, because the rows below dereference the label.
    ASSERT_NE(lookLabel, nullptr);
    // Rectangles are in the parent's coordinates, as geometry() gives them. The rows are tight:
    // FontSel ends at 16 + 193 = 209 and SelFontSize starts at 210, so growing one by two pixels
    // makes them overlap.
    struct Row {
        QWidget* control;
        QRect designed;
    };
    for (const Row& row :
         {Row{control<QWidget>("FontSel"), {16, 16, 185, 193}}, Row{lookLabel, {16, 213, 81, 13}},
          Row{control<QWidget>("SelFontSize"), {104, 210, 81, 21}},
          Row{control<QWidget>("bBkColor"), {16, 232, 81, 17}},
          Row{control<QWidget>("bFontColor"), {104, 232, 81, 17}},
          Row{control<QWidget>("bSettApply"), {16, 253, 81, 17}},
          Row{control<QWidget>("bSettCancel"), {104, 253, 81, 17}}})
        EXPECT_EQ(row.control->geometry(), row.designed) << row.control->objectName().toStdString();
    EXPECT_TRUE(lookLabel->wordWrap());
}

// Goes through the form one state at a time, closing each panel before the next opens, so a
// reported misfit belongs to the state named. The visibility assertions keep a panel that failed
// to open from passing unmeasured.
TEST_F(LegibilityTest, EveryPageAndPanelShowsItsCaptionsWhole) {
    startWith("A\r\n", "CurrentNoteName=A\r\n");
    expectNothingClipped("notes page");
    QTest::mouseClick(control<QPushButton>("N_Menu"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(control<QFrame>("SettPanel")->isVisible());
    expectNothingClipped("look panel");
    QTest::mouseClick(control<QPushButton>("bSettCancel"), Qt::LeftButton);
    form_->namePanel().openForAdd();
    settle();
    expectNothingClipped("name panel");
    form_->namePanel().cancel();
    auto* tabs = control<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    settle();
    expectNothingClipped("options page");
    // ThLab is clicked only after its tab is in front, since the click has to land on a visible
    // label.
    control<QTabWidget>("SettsTabs")->setCurrentIndex(1);
    QTest::mouseClick(control<QLabel>("ThLab"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(control<QGroupBox>("ThPan")->isVisible());
    expectNothingClipped("thanks box");
}

TEST_F(LegibilityTest, ThanksFrameRunsClearOfItsFirstLabel) {
    startWith("");
    control<QTabWidget>("PageControl1")->setCurrentIndex(1);
    control<QTabWidget>("SettsTabs")->setCurrentIndex(1);
    QTest::mouseClick(control<QLabel>("ThLab"), Qt::LeftButton);
    settle();
    auto* thanks = control<QGroupBox>("ThPan");
    // The check renders the box alone: where the label's text lies it must paint one colour.
    EXPECT_EQ(captionMisfit(*thanks), std::nullopt);
    EXPECT_EQ(thanks->geometry(), QRect(8, 160, 409, 113));
    EXPECT_EQ(control<QLabel>("Label9")->pos(), QPoint(8, 16));
}

TEST_F(LegibilityTest, LongNoteNameIsElidedInTheBox) {
    startWith(QByteArray(kLongName.toUtf8()) + "\r\nWork\r\n",
              "CurrentNoteName=" + kLongName.toUtf8() + "\r\n");
    ASSERT_EQ(list()->currentText(), kLongName);
    QStyleOptionComboBox opt;
    // The style works out the edit field from the option's rectangle, which initFrom() copies from
    // the box. Asking the style keeps the limit right whatever arrow and frame widths it uses.
    opt.initFrom(list());
    const QRect field = list()->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                        QStyle::SC_ComboBoxEditField, list());
    const QString shown = list()->displayedText();
    // The ellipsis is the single character U+2026, so chopped(1) removes exactly it. What is left
    // must be the beginning of the name, which proves the cut was made at the end.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(kLongName.startsWith(shown.chopped(1)));
    EXPECT_LE(list()->fontMetrics().horizontalAdvance(shown), field.width() - 2);
    // A name that fits is shown as it is.
    list()->selectIndex(list()->indexOfExact(QStringLiteral("Work")));
    EXPECT_EQ(list()->displayedText(), QStringLiteral("Work"));
}

TEST_F(LegibilityTest, DroppedListIsAsWideAsItsLongestEntryWithinTheWindow) {
    // fitsInWindow picks the final check: either the whole entry is visible, or the list reaches
    // exactly to the window's right edge. A null style keeps the one the application runs with.
    struct Row {
        const char* name;
        int windowWidth;
        QString longest;
        bool fitsInWindow;
        const char* style;  // one that, unlike Fusion, drops the list as wide as the box
    };
    for (const Row& row : {Row{"849-px window", 849, kLongName, true, nullptr},
                           Row{"849-px window, Windows style", 849, kLongName, true, "Windows"},
                           Row{"a name wider than the window", 621,
                               kLongName + kLongName + kLongName, false, nullptr}}) {
        startWith(row.longest.toUtf8() + "\r\nWork\r\n",
                  "Width=" + QByteArray::number(row.windowWidth) + "\r\n");
        // The widths below mean something only if the form really took the width from the
        // settings.
        ASSERT_EQ(form_->width(), row.windowWidth) << row.name;
        std::unique_ptr<QStyle> style(row.style ? QStyleFactory::create(row.style) : nullptr);
        // setStyle() does not take ownership, so the style has to outlive the list. That is why
        // stop() comes before style.reset() at the end of the round.
        if (style) list()->setStyle(style.get());
        list()->showPopup();
        settle();
        QWidget* popup = list()->view()->window();
        ASSERT_TRUE(popup->isVisible()) << row.name;
        // Measured in the view's own font, which is what the entries are drawn with, and compared
        // with the viewport, which leaves out the frame and any scroll bar.
        const int needed = list()->view()->fontMetrics().horizontalAdvance(row.longest);
        // Both right edges are taken in global coordinates, because the popup is a window of its
        // own and its local positions cannot be compared with the form's.
        const int windowRight = form_->mapToGlobal(QPoint(form_->width(), 0)).x();
        const int popupRight = popup->mapToGlobal(QPoint(popup->width(), 0)).x();
        EXPECT_GT(popup->width(), list()->width()) << row.name;
        EXPECT_LE(popupRight, windowRight) << row.name;
        if (row.fitsInWindow)
            EXPECT_GE(list()->view()->viewport()->width(), needed) << row.name;
        else
            EXPECT_EQ(popupRight, windowRight) << row.name;
        list()->hidePopup();
        stop();
        style.reset();
    }
}

TEST_F(LegibilityTest, PopupMenusUseTheWindowsFont) {
    startWith("A\r\n", "CurrentNoteName=A\r\n");
    // QFontInfo describes the font actually used after matching, not the one requested, so two
    // fonts asked for in different ways still compare equal if they resolve alike.
    const QFontInfo window(form_->font());
    // createStandardContextMenu() hands the menu over to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> fieldMenu(control<QLineEdit>("NewNName")->createStandardContextMenu());
    for (QWidget* menu : std::initializer_list<QWidget*>{
             control<QMenu>("NotesListMenu"), control<QMenu>("NLMenu_Remove"),
             control<QMenu>("NotesMenu"), fieldMenu.get()}) {
        const QFontInfo info(menu->font());
        EXPECT_EQ(info.family(), window.family()) << menu->objectName().toStdString();
        EXPECT_EQ(info.pixelSize(), window.pixelSize()) << menu->objectName().toStdString();
    }
}

// No current note is set, so the form starts with the editor disabled, and that pixel is the
// reference. Opening A must turn it white, which proves the look was applied; removing the only
// entry must bring the reference back.
TEST_F(LegibilityTest, DisabledEditorLooksTheSameOnFirstStartAndAfterTheLastNoteIsRemoved) {
    writeFile("Data/A.ini", "[Options]\r\nBkColor=clWhite\r\nFontColor=clBlack\r\n");
    startWith("A\r\n");
    ASSERT_FALSE(control<QPlainTextEdit>("Note")->isEnabled());
    const QRgb firstStart = editorPixel();
    list()->selectIndex(0);
    page().OpenSelectedNote();
    ASSERT_TRUE(control<QPlainTextEdit>("Note")->isEnabled());
    EXPECT_EQ(editorPixel(), qRgb(255, 255, 255));
    form_->namePanel().removeEntry();
    ASSERT_FALSE(control<QPlainTextEdit>("Note")->isEnabled());
    EXPECT_EQ(editorPixel(), firstStart);
}

TEST_F(LegibilityTest, LockedNavigationKeepsTheLooksColours) {
    // The look panel previews on an editor that the locked tab control greys, with or without a
    // note: the look's colours stay on it.
    for (bool withNote : {true, false}) {
        writeFile("Data/A.ini", "[Options]\r\nBkColor=clRed\r\n");
        startWith("A\r\n", withNote ? "CurrentNoteName=A\r\n" : "");
        const QRgb before = editorPixel();
        QTest::mouseClick(control<QPushButton>("N_Menu"), Qt::LeftButton);
        settle();
        EXPECT_EQ(editorPixel(), before) << withNote;
        // Blue differs from the red in A.ini, so a pixel left over from before the call cannot
        // pass. grab() paints the viewport anew, so no settle() is needed.
        page().setEditorBackground(rgbColor(0, 0, 255));
        EXPECT_EQ(editorPixel(), qRgb(0, 0, 255)) << withNote;
        stop();
    }
}

// ---- the font list -------------------------------------------------------------------------

TEST(FontListFaces, EachFamilyOnceWithoutItsFoundry) {
    const QStringList faces = FontListBox::installedFaces();
    ASSERT_FALSE(faces.isEmpty());
    // A set drops duplicates, so the sizes match only if no face repeats: a list with "C059" twice
    // would give 2 against 1.
    EXPECT_EQ(faces.size(), QSet<QString>(faces.begin(), faces.end()).size());
    for (const QString& face : faces)
        EXPECT_FALSE(face.contains(QStringLiteral(" ["))) << face.toStdString();
    // A family that fontconfig offers from two foundries is listed once, under its own name.
    bool twoFoundries = false;
    for (const QString& family : QFontDatabase::families())
        if (family.startsWith(QStringLiteral("C059 ["))) twoFoundries = true;
    // Depends on the fonts installed; without such a family only the general checks above apply.
    if (twoFoundries) {
        EXPECT_EQ(faces.count(QStringLiteral("C059")), 1);
    }
}

TEST(FontListFaces, SymbolFaceNamesAreDrawnInTheListsFont) {
    const QStringList faces = FontListBox::installedFaces();
    QFont listFont(QStringLiteral("MS Sans Serif"), 8);
    FontListDelegate delegate;
    // The counterpart of the symbol faces: a delegate that refused every face its own font would
    // fail here.
    if (faces.contains(QStringLiteral("DejaVu Sans"))) {
        EXPECT_TRUE(delegate.showsOwnName(QStringLiteral("DejaVu Sans"), listFont));
    }
    int symbolFaces = 0;
    for (const QString& face : faces) {
        if (!QFontDatabase::writingSystems(face).contains(QFontDatabase::Symbol)) continue;
        ++symbolFaces;
        EXPECT_FALSE(delegate.showsOwnName(face, listFont)) << face.toStdString();
        // The row shows exactly the name as the list's font writes it.
        QListWidget list;
        list.setFont(listFont);
        list.setItemDelegate(&delegate);
        list.addItem(face);
        list.resize(185, 40);
        const QRect row = list.visualItemRect(list.item(0));
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        // The image is just the size of the row, so the row is painted at the origin and not at
        // its place in the list.
        option.rect = QRect(QPoint(), row.size());
        option.font = listFont;
        // A focus frame would be drawn by the delegate but is absent from the expected picture.
        option.state &= ~QStyle::State_HasFocus;
        // Neither image is initialised, so each painter has to cover the whole row. The blocks
        // below end both painters before the images are compared.
        QImage drawn(row.size(), QImage::Format_RGB32), expected = drawn;
        {
            QPainter p(&drawn);
            delegate.paint(&p, option, list.model()->index(0, 0));
        }
        {
            QPainter p(&expected);
            p.fillRect(expected.rect(), option.palette.color(QPalette::Base));
            p.setFont(listFont);
            p.setPen(option.palette.color(QPalette::Text));
            p.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, face);
        }
        // Compares pixel by pixel, so a shift of one pixel, another font or another colour in the
        // delegate's row fails.
        EXPECT_EQ(drawn, expected) << face.toStdString();
        list.setItemDelegate(nullptr);
    }
    // Reported as skipped, not passed, since the loop then compared no row at all.
    if (symbolFaces == 0) GTEST_SKIP() << "no symbol face installed";
}

}  // namespace
}  // namespace memlet::testing
