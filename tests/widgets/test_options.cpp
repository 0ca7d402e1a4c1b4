// SPDX-License-Identifier: GPL-3.0-or-later
// Widget tests of the options room: the settings tab driven as a user would.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <utility>
#include <vector>

#include "base/error.h"
#include "dock/dock.h"
#include "formfixture.h"
#include "platform/testing/testplatform.h"
#include "ui/aboutpage.h"
#include "ui/optionspage.h"
#include "uikit/trackbar.h"

namespace memlet::testing {
namespace {

// Drives the settings tab of a whole main window with real mouse, key and wheel events, then
// checks the controls, the bytes of the settings file and the recorded test doubles. A test
// usually seeds the file, starts the program, brings the settings tab to the front so that its
// page is built, acts on controls found by object name and compares. Seeds and doubles have to be
// set before the start, because the start reads them. Tests that start the program several times
// call stop() between runs; the file and the doubles outlive a run, so they are reset or written
// anew where it matters.
class Options : public FormFixture {
  protected:
    // Starts with just `entries` in the settings file and brings the settings tab to the front.
    MainWindow& startOnSettings(const QByteArray& entries = {}) {
        // The entries go in before start(), which reads them while it sets the window up; written
        // later, they would not reach the controls this test is about to look at.
        writeSettings(entries);
        start();
        toSettings();
        return *form_;
    }
    void toSettings() {
        // Changing the current page is what gets the settings controls built, and settle() then
        // lets the pending work finish before a test looks for them.
        control<QTabWidget>("PageControl1")->setCurrentWidget(control<QWidget>("SettingsTab"));
        settle();
    }
    OptionsPage& page() { return form_->optionsPage(); }
    // A plain substring search over the raw file. Callers close the entry with "\r\n" where the
    // value could be the start of a longer one: "Opacity=25" alone would also be found in
    // "Opacity=255".
    bool stored(const QByteArray& entry) const { return settingsBytes().contains(entry); }
    bool storedKey(const QByteArray& key) const {
        // The line break in front and the equals sign behind pin the whole key, so a longer key
        // that merely contains this one does not count. The first key is found too, because the
        // "[Options]" header line stands before it.
        return settingsBytes().contains("\r\n" + key + "=");
    }
    // Every later write to the settings file fails with an error box.
    void refuseSettingsWrites() const {
        // The file has to go first, since mkdir fails while something of that name exists. A
        // directory in its place cannot be opened for writing. Call this after the start, whose
        // own writes would otherwise fail as well; the entries stored so far are lost.
        QFile::remove(path("memlet.ini"));
        QDir().mkdir(path("memlet.ini"));
    }
    QImage mainTabsLook() {
        // Grabs are compared pixel by pixel, so pending layout and paint work has to be done
        // first, and the same tab has to be in front for two looks to be comparable.
        settle();
        return control<QTabWidget>("PageControl1")->tabBar()->grab().toImage();
    }

    static QPoint handleCentre(QSlider* s) {
        // The option is filled in by hand because QSlider keeps its own initStyleOption protected.
        // The style works out the handle's place from the range, the position and the widget's
        // rectangle. A drag has to begin on the handle: a press on the groove would move the
        // slider in the style's own way instead of taking hold of it.
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.subControls = QStyle::SC_All;
        opt.orientation = s->orientation();
        opt.minimum = s->QSlider::minimum();
        opt.maximum = s->QSlider::maximum();
        opt.sliderPosition = s->sliderPosition();
        opt.sliderValue = s->value();
        opt.singleStep = s->singleStep();
        opt.pageStep = s->pageStep();
        return s->style()
            ->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s)
            .center();
    }
    // Types `text` key by key, as keyboard input of any script arrives.
    static void type(QWidget* w, const QString& text) {
        // Each character is sent as a separate key event that carries its text, with no real key
        // code, so the field accepts or refuses characters one at a time. The loop walks UTF-16
        // units, which suits the Latin and Cyrillic texts used here.
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), {});
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    static void wheel(QWidget* w, int angle) {
        const QPointF at = w->rect().center();
        // The angle is in eighths of a degree, so 120 is one notch of 15 degrees on a common
        // wheel. sendEvent delivers at once, which is why the event can live on the stack.
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }
};

// ---- built when first shown -------------------------------------------------------------------

TEST_F(Options, TheSettingsTabIsBuiltWhenItIsFirstShown) {
    // Its controls cost the start as much as a page; the options model holds what they show.
    writeFile("Data/noteslist", "Work\r\n");
    // The show animation is switched off so that the test can also see that a page built late
    // still takes the state of its dependent slider from the stored settings.
    writeSettings("CurrentNoteName=Work\r\nisAnimatedShow=0\r\n");
    StartOptions shown;
    shown.showAtStart = true;
    start({}, shown);
    // The panel must already be showing here. Otherwise the missing controls below would prove
    // only that nothing had been shown yet, not that the settings page waits for its own tab.
    ASSERT_TRUE(form_->dock().PanelShown);
    for (const char* name : {"SettsTabs", "WindowSettings", "OpVal", "isStartUp", "bQuit"})
        EXPECT_EQ(form_->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    toSettings();
    for (const char* name : {"SettsTabs", "WindowSettings", "OpVal", "isStartUp", "bQuit"}) {
        auto* w = form_->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
    }
    EXPECT_FALSE(form_->findChild<QWidget*>(QStringLiteral("isAniShow"))->isEnabled() &&
                 form_->findChild<QWidget*>(QStringLiteral("DelayShowBar"))->isEnabled())
        << "the show speed slider follows its box";
}

TEST_F(Options, ControlsBuiltLateShowTheStartsClampedValuesAndWriteNothing) {
    // Values out of the controls' limits, and the start's own writes, then the page built later.
    struct Row {
        const char* name;
        QByteArray settings;
        // Expected positions after clamping, in the order of the controls; a place or style of -1
        // means that the list has no item selected.
        int width, height, opacity, showStep, hideStep, place, style;
        bool aniShow, aniHide, tray, trayFocus, dbl, hotkey, hotkeyFocus, selectFocus;
        const char* folder;
        QByteArray written;  // the file after the start and after the page's first showing
    };
    // The start clamps what it shows but leaves the stored numbers as they are. In "below",
    // Opacity=10 shows as 25, DelayHide=-3 as 1 and Width=100 as 621, while the file keeps 10, -3
    // and 100. The start adds FocusOnTrayClick=1 and FocusNoteOnSelect=1 only where those keys are
    // missing, so the last row, which has both, gains nothing but the section header. In "above",
    // Placement=7 and ViewType=5 are not clamped to the last item; they select none.
    const std::vector<Row> rows = {
        {"none", "", 621, 441, 220, 10, 10, 0, 0, true, true, true, true, false, false, false, true,
         "Data", "[Options]\r\nFocusOnTrayClick=1\r\nFocusNoteOnSelect=1\r\n"},
        {"below", "Opacity=10\r\nDelayShow=0\r\nDelayHide=-3\r\nWidth=100\r\nHeight=5\r\n", 621,
         441, 25, 1, 1, 0, 0, true, true, true, true, false, false, false, true, "Data",
         "[Options]\r\nOpacity=10\r\nDelayShow=0\r\nDelayHide=-3\r\nWidth=100\r\nHeight=5\r\n"
         "FocusOnTrayClick=1\r\nFocusNoteOnSelect=1\r\n"},
        {"above",
         "Opacity=300\r\nDelayShow=99\r\nDelayHide=51\r\nWidth=5000\r\n"
         "Height=99999\r\nPlacement=7\r\nViewType=5\r\n",
         1920, 1080, 255, 50, 50, -1, -1, true, true, true, true, false, false, false, true, "Data",
         "[Options]\r\nOpacity=300\r\nDelayShow=99\r\nDelayHide=51\r\nWidth=5000\r\n"
         "Height=99999\r\nPlacement=7\r\nViewType=5\r\nFocusOnTrayClick=1\r\n"
         "FocusNoteOnSelect=1\r\n"},
        {"every box turned",
         "isAnimatedShow=0\r\nisAnimatedHide=0\r\nTrayIcon=0\r\n"
         "FocusOnTrayClick=0\r\nDoubleClick=1\r\nFocusOnCallByHotkey=1\r\n"
         "FocusNoteOnSelect=0\r\nPlacement=2\r\nViewType=1\r\nDataDir=Notes\r\n"
         "Opacity=100\r\nDelayShow=20\r\nWidth=700\r\nHeight=500\r\n",
         700, 500, 100, 20, 10, 2, 1, false, false, false, false, true, false, true, false, "Notes",
         "[Options]\r\nisAnimatedShow=0\r\nisAnimatedHide=0\r\nTrayIcon=0\r\n"
         "FocusOnTrayClick=0\r\nDoubleClick=1\r\nFocusOnCallByHotkey=1\r\n"
         "FocusNoteOnSelect=0\r\nPlacement=2\r\nViewType=1\r\nDataDir=Notes\r\n"
         "Opacity=100\r\nDelayShow=20\r\nWidth=700\r\nHeight=500\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeSettings(row.settings);
        start();
        // Compared here and again after the page is built, so that a write can be traced either to
        // the start or to the filling of the controls. Setting a box or slider from the stored
        // value must not run the handler that saves it.
        EXPECT_EQ(settingsBytes(), row.written);
        toSettings();
        auto slider = [this](const char* name) { return control<TrackBar>(name); };
        EXPECT_EQ(slider("FWidth")->position(), row.width);
        EXPECT_EQ(slider("FWidth")->minimum(), 621);
        EXPECT_EQ(slider("FWidth")->maximum(), 1920);
        EXPECT_EQ(slider("FHeight")->position(), row.height);
        EXPECT_EQ(slider("FHeight")->minimum(), 441);
        EXPECT_EQ(slider("FHeight")->maximum(), 1080);
        EXPECT_EQ(slider("OpVal")->position(), row.opacity);
        EXPECT_EQ(slider("DelayShowBar")->position(), row.showStep);
        EXPECT_EQ(slider("DelayHideBar")->position(), row.hideStep);
        // Each slider follows its own box: DelayShowBar is enabled only with isAniShow ticked and
        // DelayHideBar only with isAniHide, as the last row shows with both off.
        EXPECT_EQ(slider("DelayShowBar")->isEnabled(), row.aniShow);
        EXPECT_EQ(slider("DelayHideBar")->isEnabled(), row.aniHide);
        EXPECT_EQ(control<QComboBox>("Place")->currentIndex(), row.place);
        EXPECT_EQ(control<QComboBox>("ViewStyle")->currentIndex(), row.style);
        const std::vector<std::pair<const char*, bool>> boxes = {
            {"isAniShow", row.aniShow},
            {"isAniHide", row.aniHide},
            {"isTrayIcon", row.tray},
            {"isFocusOnTrayClick", row.trayFocus},
            {"isDblClick", row.dbl},
            {"isEnableHotkey", row.hotkey},
            {"isFocusOnHotkey", row.hotkeyFocus},
            {"isFocusOnSelectNote", row.selectFocus}};
        for (const auto& [name, ticked] : boxes)
            EXPECT_EQ(control<QCheckBox>(name)->isChecked(), ticked) << name;
        EXPECT_EQ(control<QLineEdit>("DataDirV")->text(), QString::fromLatin1(row.folder));
        EXPECT_EQ(settingsBytes(), row.written) << "the page's first showing wrote";
        // A release on a slider stores the value it shows, clamped as at the start.
        QTest::mouseRelease(slider("OpVal"), Qt::LeftButton);
        // This is where the file catches up with the slider. In the "above" row the stored 300
        // becomes 255, and in "below" 10 becomes 25. The closing line break keeps 25 from being
        // matched by 255.
        EXPECT_TRUE(stored("Opacity=" + QByteArray::number(row.opacity) + "\r\n"));
        stop();
        // Removed only after the stop, so that the next row begins with nothing left over from
        // this one, the Opacity entry just stored included.
        QFile::remove(path("memlet.ini"));
    }
}

// ---- layout ----------------------------------------------------------------------------------

TEST_F(Options, ControlsStandWhereTheLayoutPutsThem) {
    startOnSettings();
    struct Row {
        const char* name;
        QRect geometry;
        const char* caption;
    };
    // Rectangles are x, y, width and height relative to each control's own parent, so bQuit at (8,
    // 8) does not clash with the sliders near the top of another panel. The sliders are 25 high
    // but stand 24 apart, which makes neighbours share one pixel row. A null caption means that no
    // text is compared.
    const std::vector<Row> rows = {
        {"FWidth", {128, 0, 385, 25}, nullptr},
        {"FHeight", {128, 24, 385, 25}, nullptr},
        {"isAniShow", {8, 53, 113, 17}, "Скорость показа"},
        {"DelayShowBar", {128, 48, 385, 25}, nullptr},
        {"isAniHide", {8, 76, 121, 17}, "Скорость скрытия"},
        {"DelayHideBar", {128, 72, 385, 25}, nullptr},
        {"OpVal", {128, 96, 385, 25}, nullptr},
        {"isTrayIcon", {8, 176, 97, 17}, "Иконка в трее"},
        {"isFocusOnTrayClick", {24, 192, 241, 17}, "Фокусировать при щелчке иконки в трее"},
        {"isDblClick", {8, 208, 217, 17}, "Двойной щелчок для скрытия/показа"},
        {"isEnableHotkey", {8, 224, 193, 17}, "Вызов горячей клавишей Win+N"},
        {"isFocusOnHotkey", {24, 240, 257, 17}, "Фокусировать при вызове горячей клавишей"},
        {"isFocusOnSelectNote",
         {8, 256, 289, 17},
         "Фокусировать заметку после выбора ее из списка"},
        {"isStartUp", {8, 272, 233, 17}, "Автозагрузка (текущий пользователь)"},
        {"DataDirV", {104, 304, 121, 21}, nullptr},
        {"Button1", {232, 304, 75, 21}, "Применить"},
        {"bQuit", {8, 8, 81, 25}, "Выход"},
    };
    for (const Row& row : rows) {
        auto* w = control<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), row.geometry) << row.name;
        // Only buttons and check boxes have a caption to compare; sliders and the edit field fail
        // the cast and are checked by geometry alone.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && row.caption) {
            EXPECT_EQ(b->text(), QString::fromUtf8(row.caption)) << row.name;
        }
    }
    // The first element is spelled out as a tuple so that its type can be deduced; the braces
    // after it convert to that type. Labels are compared by position and text only, not by size.
    for (auto [name, pos, text] : {std::tuple{"Label3", QPoint(8, 4), "Ширина"},
                                   {"Label2", QPoint(8, 28), "Высота"},
                                   {"Label1", QPoint(8, 100), "Непрозрачность"},
                                   {"Label4", QPoint(8, 131), "Положение:"},
                                   {"Label6", QPoint(8, 156), "Вид закладок:"},
                                   {"Label7", QPoint(16, 307), "Работа с папкой"}}) {
        auto* l = control<QLabel>(name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->pos(), pos) << name;
        EXPECT_EQ(l->text(), QString::fromUtf8(text)) << name;
    }
    EXPECT_EQ(control<QComboBox>("Place")->geometry().topLeft(), QPoint(88, 128));
    EXPECT_EQ(control<QComboBox>("Place")->width(), 121);
    EXPECT_EQ(control<QComboBox>("ViewStyle")->geometry().topLeft(), QPoint(88, 152));
    EXPECT_EQ(control<QComboBox>("ViewStyle")->width(), 121);
    // Reads the items in order, because the index is what the settings file holds: Placement=2
    // stands for the third item and ViewType=1 for the second.
    auto items = [](QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    };
    EXPECT_EQ(items(control<QComboBox>("Place")),
              QStringList({"Слева", "Сверху", "Справа", "Снизу"}));
    EXPECT_EQ(items(control<QComboBox>("ViewStyle")),
              QStringList({"Кнопки", "Плоские кнопки", "Закладки"}));
    EXPECT_EQ(control<TrackBar>("OpVal")->minimum(), 25);
    EXPECT_EQ(control<TrackBar>("OpVal")->maximum(), 255);
    for (TrackBar* t : {control<TrackBar>("DelayShowBar"), control<TrackBar>("DelayHideBar")}) {
        EXPECT_EQ(t->minimum(), 1);
        EXPECT_EQ(t->maximum(), 50);
    }
    EXPECT_EQ(control<QWidget>("Panel2")->height(), 41);
    EXPECT_EQ(control<QTabWidget>("SettsTabs")->tabText(0), "Настройки");
    EXPECT_EQ(control<QTabWidget>("SettsTabs")->tabText(1), "О программе");
    EXPECT_EQ(control<QTabWidget>("SettsTabs")->currentWidget(),
              control<QWidget>("WindowSettings"));
}

// ---- opacity and the speed sliders -----------------------------------------------------------

TEST_F(Options, DraggingOpacityFollowsAtEveryStepAndStoresTheEndOnRelease) {
    startOnSettings();
    TrackBar* op = control<TrackBar>("OpVal");
    // Taken before the press and kept as the fixed origin of the drag. The handle moves along with
    // the pointer, so asking again at each step would shift the origin.
    const QPoint from = handleCentre(op);
    QTest::mousePress(op, Qt::LeftButton, {}, from);
    int last = op->position();
    for (int step = 1; step <= 4; ++step) {
        // The range of 230 values lies on a slider 385 pixels wide, so 30 pixels are worth roughly
        // 18 values. Four steps take the default of 220 down to somewhere near 145, well above the
        // minimum of 25, and so each step can be required to lower the position.
        QTest::mouseMove(op, from - QPoint(30 * step, 0));
        EXPECT_LT(op->position(), last) << "step " << step;
        last = op->position();
        // One opacity step is 1/255, about 0.0039. A tolerance of 0.002 therefore allows for
        // rounding but still catches a window that lags by a single value.
        EXPECT_NEAR(form_->windowOpacity(), last / 255.0, 0.002) << "step " << step;
        // The file was started without an Opacity entry, so the bare presence of the key is enough
        // to show a write that came too early.
        EXPECT_FALSE(storedKey("Opacity")) << "stored while dragging, step " << step;
    }
    QTest::mouseRelease(op, Qt::LeftButton, {}, from - QPoint(120, 0));
    EXPECT_TRUE(stored("\r\nOpacity=" + QByteArray::number(op->position()) + "\r\n"));
    EXPECT_NEAR(form_->windowOpacity(), op->position() / 255.0, 0.002);
}

TEST_F(Options, ADragWritesTheSettingsFileOnlyOnce) {
    startOnSettings();
    // This has to follow the start, which writes its missing defaults itself; those would add
    // error boxes to the count below.
    refuseSettingsWrites();  // each write now shows one error box
    TrackBar* op = control<TrackBar>("OpVal");
    const QPoint from = handleCentre(op);
    QTest::mousePress(op, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(op, from - QPoint(25 * step, 0));
    // Each failed write leaves one box, so the number of boxes counts the writes: none through
    // four moves, then exactly one for the release.
    EXPECT_TRUE(doubles_.messages->errors().isEmpty());
    QTest::mouseRelease(op, Qt::LeftButton, {}, from - QPoint(100, 0));
    EXPECT_EQ(doubles_.messages->errors().size(), 1);
}

TEST_F(Options, KeyboardAndWheelTakeEffectAtOnceAndAreStoredAtTheNextRelease) {
    struct Row {
        const char* slider;
        QByteArray key;
        bool drivesOpacity;
    };
    for (const Row& row : {Row{"OpVal", "Opacity", true}, Row{"DelayShowBar", "DelayShow", false},
                           Row{"DelayHideBar", "DelayHide", false}}) {
        // Values well inside the ranges leave room for a key press and a wheel notch in either
        // direction. At a limit the position would stay put and the checks for movement would
        // fail.
        startOnSettings("Opacity=100\r\nDelayShow=20\r\nDelayHide=20\r\n");
        auto* slider = control<TrackBar>(row.slider);
        ASSERT_NE(slider, nullptr);
        // The whole file is kept, not only this slider's entry, so a key or wheel step that stored
        // some other setting would show up as well.
        const QByteArray before = settingsBytes();
        const int start = slider->position();

        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        EXPECT_EQ(slider->position(), start + 1) << row.slider;
        if (row.drivesOpacity) {
            EXPECT_NEAR(form_->windowOpacity(), (start + 1) / 255.0, 0.002);
        }
        wheel(slider, 120);
        const int afterWheel = slider->position();
        // How far and which way a notch moves the slider is left open; the position it ends on is
        // read back and becomes the value expected in the file.
        EXPECT_NE(afterWheel, start + 1) << row.slider;
        if (row.drivesOpacity) {
            EXPECT_NEAR(form_->windowOpacity(), afterWheel / 255.0, 0.002);
        }
        EXPECT_EQ(settingsBytes(), before) << row.slider << ": stored before a release";

        // Any button released over the slider stores it; a right click does not move it.
        QTest::mouseClick(slider, Qt::RightButton, {}, QPoint(2, 2));
        EXPECT_EQ(slider->position(), afterWheel) << row.slider;
        EXPECT_TRUE(stored("\r\n" + row.key + "=" + QByteArray::number(afterWheel) + "\r\n"))
            << row.slider << ": " << settingsBytes().constData();
        stop();
    }
}

TEST_F(Options, StoredOpacityIsClampedAndNotWrittenBack) {
    // 300 is above the maximum of 255, 10 is below the minimum of 25, and 25 is the limit itself,
    // which must pass unchanged.
    for (auto [stored, position] : {std::pair{"300", 255}, {"10", 25}, {"25", 25}}) {
        const QByteArray entry = QByteArray("Opacity=") + stored + "\r\n";
        startOnSettings(entry);
        EXPECT_EQ(control<TrackBar>("OpVal")->position(), position) << stored;
        EXPECT_NEAR(form_->windowOpacity(), position / 255.0, 0.002) << stored;
        // Inside this loop the name stored is the text from the table and hides the helper of that
        // name, so the file is searched directly.
        EXPECT_TRUE(settingsBytes().contains(entry)) << stored;
        stop();
    }
}

TEST_F(Options, AnimationBoxGreysItsSliderAndKeepsItsPosition) {
    struct Row {
        const char* box;
        const char* slider;
        QByteArray key;
    };
    for (const Row& row : {Row{"isAniShow", "DelayShowBar", "isAnimatedShow"},
                           Row{"isAniHide", "DelayHideBar", "isAnimatedHide"}}) {
        // 17 differs from the default of 10, so a slider that fell back to its default while it
        // was greyed or enabled again would be noticed.
        startOnSettings("DelayShow=17\r\nDelayHide=17\r\n");
        auto* box = control<QCheckBox>(row.box);
        auto* slider = control<TrackBar>(row.slider);
        ASSERT_TRUE(box && slider);
        EXPECT_FALSE(storedKey(row.key)) << "the default is not written at start";

        click(box);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(slider->isEnabled()) << row.box;
        EXPECT_TRUE(stored("\r\n" + row.key + "=0\r\n")) << row.box;
        QTest::keyClick(slider, Qt::Key_Right);  // a greyed slider takes no input
        EXPECT_EQ(slider->position(), 17) << row.box;

        click(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(slider->isEnabled()) << row.box;
        EXPECT_EQ(slider->position(), 17) << row.box;
        // Back at its default, the box still has its entry written out as 1; the key is not
        // dropped from the file.
        EXPECT_TRUE(stored("\r\n" + row.key + "=1\r\n")) << row.box;
        stop();
    }
}

TEST_F(Options, FocusBoxesStoreTheirStateOnClick) {
    startOnSettings();
    for (auto [box, key] : {std::pair{"isFocusOnHotkey", QByteArray("FocusOnCallByHotkey")},
                            {"isFocusOnTrayClick", QByteArray("FocusOnTrayClick")},
                            {"isFocusOnSelectNote", QByteArray("FocusNoteOnSelect")}}) {
        auto* b = control<QCheckBox>(box);
        ASSERT_NE(b, nullptr);
        // Two clicks bring each box through both states and back to where it began. By default
        // isFocusOnHotkey is off and goes to 1 and then 0, while the other two are on and go to 0
        // and then 1.
        for (int i = 0; i < 2; ++i) {
            click(b);
            EXPECT_TRUE(stored("\r\n" + key + "=" + (b->isChecked() ? "1" : "0") + "\r\n"))
                << box << ": " << settingsBytes().constData();
        }
    }
}

// ---- tab style -------------------------------------------------------------------------------

TEST_F(Options, EachStyleHasItsOwnLookAndTheUsersChoiceIsStored) {
    // Holds the picture of each style at the index of its ViewType, so that the checks further
    // down can look up the expected picture by the stored number.
    std::vector<QImage> look;
    for (int type = 0; type < 3; ++type) {
        startOnSettings("ViewType=" + QByteArray::number(type) + "\r\n");
        EXPECT_EQ(control<QComboBox>("ViewStyle")->currentIndex(), type);
        look.push_back(mainTabsLook());
        stop();
    }
    EXPECT_NE(look[0], look[1]) << "buttons and flat buttons look alike";
    EXPECT_NE(look[1], look[2]) << "flat buttons and tabs look alike";
    EXPECT_NE(look[0], look[2]) << "buttons and tabs look alike";

    startOnSettings();  // no key: buttons
    EXPECT_EQ(mainTabsLook(), look[0]);
    EXPECT_FALSE(storedKey("ViewType")) << "the start only reads the style";
    // Taken before any change of style, as the reference for the last check: the style belongs to
    // the main tabs, and the inner tabs of the settings page must keep their look.
    const QImage settingsTabs = control<QTabWidget>("SettsTabs")->tabBar()->grab().toImage();
    QComboBox* style = control<QComboBox>("ViewStyle");
    style->setFocus();
    // Arrow keys in the closed list are a user's choice, as a pick from the open list is.
    for (auto [key, type] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}}) {
        QTest::keyClick(style, key);
        EXPECT_EQ(style->currentIndex(), type);
        EXPECT_TRUE(stored("\r\nViewType=" + QByteArray::number(type) + "\r\n")) << type;
        EXPECT_TRUE(control<QTabWidget>("PageControl1")->isVisible());
        EXPECT_EQ(mainTabsLook(), look[type]) << type;
    }
    style->showPopup();
    settle();
    // The open list is a widget of its own, so the keys go to its view. Up only moves the
    // highlight from 1 to 0; Return makes it the choice that is stored and applied.
    QTest::keyClick(style->view(), Qt::Key_Up);
    QTest::keyClick(style->view(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(stored("\r\nViewType=0\r\n"));
    EXPECT_EQ(mainTabsLook(), look[0]);
    EXPECT_EQ(control<QTabWidget>("SettsTabs")->tabBar()->grab().toImage(), settingsTabs)
        << "the settings tab's own tabs changed with the style";
}

TEST_F(Options, StoredViewTypeOutsideTheListLeavesItEmptyAndTheTabsAsTabs) {
    startOnSettings("ViewType=2\r\n");
    // The reference comes from a valid ViewType=2. A missing key gives buttons, yet a number
    // outside the list, too high or too low, gives the look of tabs.
    const QImage tabs = mainTabsLook();
    stop();
    for (const char* type : {"5", "-1"}) {
        startOnSettings(QByteArray("ViewType=") + type + "\r\n");
        EXPECT_EQ(control<QComboBox>("ViewStyle")->currentIndex(), -1) << type;
        EXPECT_EQ(control<QComboBox>("ViewStyle")->currentText(), QString()) << type;
        EXPECT_TRUE(control<QTabWidget>("PageControl1")->isVisible()) << type;
        EXPECT_EQ(mainTabsLook(), tabs) << type;
        EXPECT_TRUE(stored(QByteArray("ViewType=") + type + "\r\n")) << "the file keeps its value";
        stop();
    }
}

TEST_F(Options, AChoiceIsStoredEvenWhenApplyingItFails) {
    startOnSettings();
    const QImage before = mainTabsLook();
    // Replaced only after the start, so the start applies its style normally and only the user's
    // choice below meets the failure.
    page().setTabLook = [](QTabWidget&, TabLook) {
        throw Error("the tab control refused its style");
    };
    control<QComboBox>("ViewStyle")->setFocus();
    QTest::keyClick(control<QComboBox>("ViewStyle"), Qt::Key_Down);
    // The entry must be in the file although applying the style threw, so saving must not depend
    // on the style having been applied.
    EXPECT_TRUE(stored("\r\nViewType=1\r\n"));
    EXPECT_TRUE(control<QTabWidget>("PageControl1")->isVisible());
    EXPECT_TRUE(doubles_.messages->shown.empty()) << "the failure is caught, not shown";
    EXPECT_EQ(mainTabsLook(), before);
}

TEST_F(Options, AFailureToApplyTheStyleAtStartIsSwallowedAndStartUpGoesOn) {
    writeSettings("ViewType=1\r\n");
    doubles_.autostart->present = true;
    // The callback runs once form_ exists but before the start applies the style. Set after
    // start() returned, the throwing function would come too late to disturb anything.
    start({}, {false, [this] {
                   form_->optionsPage().setTabLook = [](QTabWidget&, TabLook) {
                       throw Error("the tab control refused its style");
                   };
               }});
    EXPECT_TRUE(control<QTabWidget>("PageControl1")->isVisible());
    EXPECT_TRUE(doubles_.messages->shown.empty());
    // The last step of the start ran: the autostart box was ticked and the entry rewritten.
    EXPECT_TRUE(control<QCheckBox>("isStartUp")->isChecked());
    EXPECT_EQ(doubles_.autostart->writes, 1);
}

// ---- data folder field -----------------------------------------------------------------------

TEST_F(Options, TypedFolderNameDropsTheEightCharacters) {
    startOnSettings();
    QLineEdit* edit = control<QLineEdit>("DataDirV");
    struct Row {
        const char* typed;
        const char* left;
    };
    for (const Row& row : {Row{"ab:cd*ef", "abcdef"}, Row{"*/:<>?\\|", ""},
                           Row{"my \"notes\".2", "my \"notes\".2"}, Row{"Заметки|2", "Заметки2"}}) {
        edit->clear();
        type(edit, QString::fromUtf8(row.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(row.left)) << row.typed;
    }
    EXPECT_FALSE(storedKey("DataDir")) << "typing stores nothing";
    // The folder in use stays the same too: editing the field neither stores the name nor moves
    // the notes to it.
    EXPECT_EQ(form_->notesModel().DataPath(), path("Data"));
}

TEST_F(Options, PastedFolderNameHoldingOneOfTheEightIsRefused) {
    startOnSettings();
    QLineEdit* edit = control<QLineEdit>("DataDirV");
    struct Row {
        const char* pasted;
        const char* result;
    };
    for (const Row& row : {Row{"../../elsewhere", "Data"}, Row{"/home/user/notes", "Data"},
                           Row{"a:b", "Data"}, Row{"notes 2", "notes 2"}}) {
        // The field is filled and fully selected, so an accepted paste replaces everything and a
        // refused one must leave "Data" in place. The paste is judged as a whole: "a:b" does not
        // become "ab", as it would when typed.
        edit->setText(QStringLiteral("Data"));
        edit->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(row.pasted));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString::fromUtf8(row.result)) << row.pasted;
    }
}

// ---- start at logon --------------------------------------------------------------------------

TEST_F(Options, TickingRegistersTheProgramsPathAndUntickingRemovesIt) {
    startOnSettings();
    QCheckBox* box = control<QCheckBox>("isStartUp");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(doubles_.autostart->writes, 0);
    click(box);
    EXPECT_TRUE(doubles_.autostart->present);
    EXPECT_EQ(doubles_.autostart->path, doubles_.location->file);
    click(box);
    EXPECT_FALSE(doubles_.autostart->present);
    // The count covers registrations only: the tick made one and the removal adds none.
    EXPECT_EQ(doubles_.autostart->writes, 1);
    EXPECT_FALSE(storedKey("StartUp")) << "the registration is no setting";
}

TEST_F(Options, UntickingWithTheEntryAlreadyGoneChangesNothing) {
    doubles_.autostart->present = true;
    startOnSettings();
    // Changed after the start, so the box is already ticked while the entry behind it is gone.
    // Removing what is not there has to pass without a message.
    doubles_.autostart->present = false;  // removed behind the program's back
    click(control<QCheckBox>("isStartUp"));
    EXPECT_FALSE(control<QCheckBox>("isStartUp")->isChecked());
    EXPECT_FALSE(doubles_.autostart->present);
    EXPECT_TRUE(doubles_.messages->shown.empty());
}

TEST_F(Options, EachStartRewritesAnEntryWhoseProgramMovedWithThePathNowStarting) {
    doubles_.autostart->present = true;
    // Nothing exists at this path, so the entry counts as one whose program is gone, and the
    // starting copy may take it over.
    doubles_.autostart->path = QStringLiteral("/old/place/memlet");
    doubles_.location->file = path("moved/memlet");
    startOnSettings();
    EXPECT_TRUE(control<QCheckBox>("isStartUp")->isChecked());
    EXPECT_EQ(doubles_.autostart->path, path("moved/memlet"));
    EXPECT_EQ(doubles_.autostart->writes, 1);
    stop();

    doubles_.autostart->present = false;
    // The double keeps its count across runs; without the reset the write of the first start would
    // still be seen here.
    doubles_.autostart->writes = 0;
    startOnSettings();
    EXPECT_FALSE(control<QCheckBox>("isStartUp")->isChecked());
    EXPECT_EQ(doubles_.autostart->writes, 0) << "no entry, none made";
}

// The entry is shared by every copy of the program (an installed one, portable ones): at start
// a copy rewrites it only when it starts this very file or a file that is gone.
TEST_F(Options, AtStartACopyTakesTheEntryOnlyWhenItIsItsOwnOrItsProgramIsGone) {
    writeFile(QStringLiteral("memlet"), "program");
    writeFile(QStringLiteral("installed/memlet"), "another copy");
    // The link gives this same program a second path, so a copy that compared only the text of the
    // paths would take its own entry for a stranger's.
    ASSERT_TRUE(QDir().mkpath(path("bin")) && QFile::link(path("memlet"), path("bin/memlet")));
    struct Row {
        const char* name;
        const char* entry;  // the program the entry names, beside the test's folder
        bool ticked;
        const char* after;
    };
    // An entry of the copy's own is rewritten even when it is already right, and an entry through
    // the link comes out as the plain path. Only the installed program, which exists and is
    // another file, keeps its entry, and then the box stays unticked.
    const std::vector<Row> rows = {
        {"no entry", nullptr, false, nullptr},
        {"this copy", "memlet", true, "memlet"},
        {"this copy through a link", "bin/memlet", true, "memlet"},
        {"another copy that is there", "installed/memlet", false, "installed/memlet"},
        {"a removed program", "removed/memlet", true, "memlet"},
    };
    for (const Row& row : rows) {
        doubles_.autostart->present = row.entry != nullptr;
        doubles_.autostart->path = row.entry ? path(QString::fromLatin1(row.entry)) : QString();
        doubles_.autostart->writes = 0;
        startOnSettings();
        EXPECT_EQ(control<QCheckBox>("isStartUp")->isChecked(), row.ticked) << row.name;
        // A ticked box and a write go together at start: the copy that claims the entry writes it
        // exactly once, any other leaves it untouched.
        EXPECT_EQ(doubles_.autostart->writes, row.ticked ? 1 : 0) << row.name;
        EXPECT_EQ(doubles_.autostart->present, row.after != nullptr) << row.name;
        EXPECT_EQ(doubles_.autostart->path.toStdString(),
                  row.after ? path(QString::fromLatin1(row.after)).toStdString() : "")
            << row.name;
        stop();
    }
}

TEST_F(Options, TwoCopiesRunningNeverRemoveOrTakeEachOthersEntryUnasked) {
    writeFile(QStringLiteral("memlet"), "portable copy");
    writeFile(QStringLiteral("installed/memlet"), "installed copy");
    TestPlatform installed = makeTestPlatform(path("installed"));
    // Joins the registrations of the two platforms, so that each copy sees what the other has
    // written, as two programs on one desktop would. Without it neither could disturb the other
    // and the test would prove nothing.
    doubles_.autostart->shareWith(*installed.autostart);
    // A second window that the fixture does not manage, so this test starts and shuts it down
    // itself. It is declared after its platform and is therefore destroyed before it.
    auto installedForm = std::make_unique<MainWindow>(installed.platform, QStringList{});
    startAndWait(*installedForm);
    // Its controls, as the first showing of its settings tab builds them.
    installedForm->optionsPage().build();
    QCheckBox* installedBox = installedForm->findChild<QCheckBox*>(QStringLiteral("isStartUp"));
    ASSERT_NE(installedBox, nullptr);
    installedBox->setChecked(true);  // its click handler, as the user's tick runs it
    ASSERT_EQ(doubles_.autostart->path.toStdString(), installed.location->file.toStdString());

    // The portable copy starts: the entry stays the installed copy's.
    startOnSettings();
    EXPECT_FALSE(control<QCheckBox>("isStartUp")->isChecked());
    EXPECT_EQ(doubles_.autostart->path.toStdString(), installed.location->file.toStdString());
    // The single write is the installed copy's own tick; the start of the portable copy has added
    // none.
    EXPECT_EQ(doubles_.autostart->writes, 1);

    // Its user ticks the box: this copy now starts at logon, as asked.
    click(control<QCheckBox>("isStartUp"));
    EXPECT_EQ(doubles_.autostart->path.toStdString(), doubles_.location->file.toStdString());
    // The installed copy's box still shows the tick it had; unticking it leaves the entry that
    // is no longer its own.
    installedBox->setChecked(false);
    // The entry now names the portable file, so the installed copy must compare the path before it
    // removes anything. Its box alone is no proof of ownership.
    EXPECT_TRUE(doubles_.autostart->present);
    EXPECT_EQ(doubles_.autostart->path.toStdString(), doubles_.location->file.toStdString());
    // Unticked in the copy that owns it, the entry goes.
    click(control<QCheckBox>("isStartUp"));
    EXPECT_FALSE(doubles_.autostart->present);
    EXPECT_TRUE(doubles_.messages->shown.empty());
    EXPECT_TRUE(installed.messages->shown.empty());
    // Shut down by hand while its platform and the shared registration still exist; the fixture's
    // stop() looks after form_ only.
    installedForm->FormDestroy();
}

// ---- about page ------------------------------------------------------------------------------

TEST_F(Options, AboutPageShowsTheProgramAndNamesNobody) {
    startOnSettings();
    control<QTabWidget>("SettsTabs")->setCurrentWidget(control<QWidget>("TabSheet1"));
    settle();
    EXPECT_EQ(control<QLabel>("ProductName")->text(), "Memlet 2");
    EXPECT_EQ(control<QLabel>("Version")->text(), "Версия 2.2");
    EXPECT_EQ(control<QLabel>("Comments")->text(), "Программа для заметок\nFreeware or thankware");
    for (const char* picture : {"ProgramIcon", "Image1"}) {
        auto* l = control<QLabel>(picture);
        ASSERT_NE(l, nullptr);
        // A label without a picture would still pass the checks of existence and size, so the
        // pixmap itself is tested for content.
        EXPECT_FALSE(l->pixmap().isNull()) << picture << ": the picture did not load";
        EXPECT_TRUE(l->hasScaledContents()) << picture;
    }
    EXPECT_EQ(control<QLabel>("Image1")->geometry(), QRect(8, 48, 100, 100));
    for (const char* name : {"Edit1", "Edit2"}) {
        auto* e = control<QLineEdit>(name);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isReadOnly()) << name;
        EXPECT_FALSE(e->text().contains('@')) << name << " holds an address";
    }
}

TEST_F(Options, TheAboutPageIsBuiltWhenItIsFirstShown) {
    // Its pictures are drawn from SVG at the start's cost otherwise.
    startOnSettings();
    // Looked for while the settings page is in front and the about page has not been shown yet;
    // after the switch below the label has to exist.
    EXPECT_EQ(form_->findChild<QLabel*>(QStringLiteral("ProductName")), nullptr);
    control<QTabWidget>("SettsTabs")->setCurrentWidget(control<QWidget>("TabSheet1"));
    settle();
    for (const char* name :
         {"ProgramIcon", "ProductName", "Version", "Notice", "Comments", "Image1", "ThLab"}) {
        QLabel* l = control<QLabel>(name);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->isVisible()) << name;
        // Checks that the controls sit directly on the page, since visibility alone would not
        // reveal one that had been placed in some other container.
        EXPECT_EQ(l->parentWidget(), control<QWidget>("TabSheet1")) << name;
    }
    EXPECT_FALSE(control<QGroupBox>("ThPan")->isVisible());
}

TEST_F(Options, TheThanksBoxStaysForTheRestOfTheRun) {
    startOnSettings();
    QTabWidget* setts = control<QTabWidget>("SettsTabs");
    setts->setCurrentWidget(control<QWidget>("TabSheet1"));
    settle();
    // Both pointers are kept through all the leaving and returning below, so the test also relies
    // on the page being built once and not replaced when it is shown again.
    QLabel* link = control<QLabel>("ThLab");
    QGroupBox* box = control<QGroupBox>("ThPan");
    EXPECT_TRUE(link->isVisible());
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(link->text(), "Как отблагодарить автора?");
    EXPECT_EQ(box->title(), "Способы выразить благодарность");

    click(link);
    EXPECT_FALSE(link->isVisible());
    EXPECT_TRUE(box->isVisible());

    // Leave the page, the tab and the window, and come back.
    setts->tabBar()->setCurrentIndex(0);
    settle();
    control<QTabWidget>("PageControl1")->setCurrentWidget(control<QWidget>("NotesPage"));
    settle();
    form_->hideAndShowAgain();
    settle();
    toSettings();
    // The about page has to be in front again before the last checks, because isVisible() is false
    // for any widget whose parent page is hidden.
    setts->tabBar()->setCurrentIndex(1);
    settle();
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(link->isVisible());
}

}  // namespace
}  // namespace memlet::testing
