// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/options.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace memlet {
namespace {

// The file's keys and what a missing key reads as: the program's settings file format.
struct Row {
    const char* key;
    // The alternative has to be the option's own value type, since std::get picks it by that type
    // and throws on another: 0 is held as int, true as bool, "Data" as const char*.
    std::variant<int, bool, const char*> fallback;
    std::variant<const Option<int>*, const Option<bool>*, const Option<QString>*> option;
};

const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        {"Placement", 0, &option::Placement},
        {"Opacity", 220, &option::Opacity},
        {"DataDir", "Data", &option::DataDir},
        {"Width", 621, &option::Width},
        {"Height", 441, &option::Height},
        {"DelayShow", 10, &option::DelayShow},
        {"DelayHide", 10, &option::DelayHide},
        {"isAnimatedShow", true, &option::AnimatedShow},
        {"isAnimatedHide", true, &option::AnimatedHide},
        {"TrayIcon", true, &option::TrayIcon},
        {"CurrentNoteName", "", &option::CurrentNoteName},
        {"DoubleClick", false, &option::DoubleClick},
        {"EnableHotkey", false, &option::EnableHotkey},
        {"FocusOnCallByHotkey", false, &option::FocusOnHotkey},
        {"FocusOnTrayClick", true, &option::FocusOnTrayClick},
        {"FocusNoteOnSelect", true, &option::FocusNoteOnSelect},
        {"ViewType", 0, &option::ViewType},
        {"Screen", "", &option::Screen},
    };
    return rows;
}

class OptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        options_.setFile(&file_);
        QObject::connect(&options_, &Options::changed,
                         [this](const QString& key) { changes_ << key; });
        QObject::connect(&options_, &Options::committed,
                         [this](const QString& key) { commits_ << key; });
    }

    QByteArray bytes() const {
        QFile f(file_.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Replaces the whole file, since WriteOnly truncates it. The section line is added here, so
    // entries holds just the key lines with their \r\n ends.
    void put(const QByteArray& entries) const {
        QFile f(file_.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Options]\r\n" + entries);
    }

    // The order matters: file_ takes its path from dir_ as it is initialised, and options_, which
    // gets a pointer to file_ in SetUp, is destroyed before both.
    QTemporaryDir dir_;
    ProgramSettings file_{dir_.filePath(QStringLiteral("memlet.ini"))};
    Options options_;
    QStringList changes_, commits_;
};

TEST_F(OptionsTest, EveryKeyReadsItsFallbackFromAMissingFile) {
    std::vector<std::string> keys;
    for (const Row& row : table()) {
        SCOPED_TRACE(row.key);
        keys.emplace_back(row.key);
        std::visit(
            [&](auto* option) {
                EXPECT_STREQ(option->key, row.key);
                using Value = decltype(options_.read(*option));
                // The text fallback is a const char*, so it is turned into a QString to compare; a
                // number or a flag is fetched as Value itself.
                if constexpr (std::is_same_v<Value, QString>)
                    EXPECT_EQ(options_.read(*option),
                              QString::fromUtf8(std::get<const char*>(row.fallback)));
                else
                    EXPECT_EQ(options_.read(*option), std::get<Value>(row.fallback));
            },
            row.option);
    }
    // Sorting puts equal keys side by side, and std::unique then returns the end only when no
    // neighbours match.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end()) << "a key is in the table twice";
    EXPECT_EQ(bytes(), "<none>") << "reading created the file";
}

// Lines appear in the order of the writes. A flag goes out as 1 or 0, and -12 is written as it is,
// though the Opacity option's range starts at 25.
TEST_F(OptionsTest, ValuesAreWrittenInTheFilesEncodings) {
    options_.write(option::Opacity, -12);
    options_.write(option::DoubleClick, true);
    options_.write(option::AnimatedShow, false);
    options_.write(option::DataDir, QStringLiteral("Заметки"));
    EXPECT_EQ(bytes(),
              QByteArray("[Options]\r\nOpacity=-12\r\nDoubleClick=1\r\nisAnimatedShow=0\r\n"
                         "DataDir=Заметки\r\n"));
}

// store is given no value, so the file shows what setValue left. FocusOnTrayClick gets a line
// although true is also its fallback.
TEST_F(OptionsTest, StoreWritesTheValueTheControlShows) {
    options_.setValue(option::FocusOnTrayClick, true);
    options_.store(option::FocusOnTrayClick);
    options_.setValue(option::DelayShow, 37);
    options_.store(option::DelayShow);
    EXPECT_EQ(bytes(), QByteArray("[Options]\r\nFocusOnTrayClick=1\r\nDelayShow=37\r\n"));
}

// readStored gives no number for an entry with trailing text or for a missing one: 0x400 is 4 *
// 256 = 1024, while 600px and the absent Opacity give nullopt. read then puts the fallback, 441,
// in place of 600px.
TEST_F(OptionsTest, AStoredIntegerIsOnlyOneThatParses) {
    put("Width=0x400\r\nHeight=600px\r\n");
    EXPECT_EQ(options_.readStored(option::Width), 1024);
    EXPECT_EQ(options_.readStored(option::Height), std::nullopt);
    EXPECT_EQ(options_.readStored(option::Opacity), std::nullopt);
    EXPECT_EQ(options_.read(option::Height), 441);
}

// hold sets a value silently. From there true to true says nothing, true to false is told once and
// its repeat is not, and -1 to 2 is told.
TEST_F(OptionsTest, AChangeIsToldOnlyWhenTheValueDiffers) {
    options_.hold(option::AnimatedShow, true);
    options_.hold(option::ViewType, -1);
    EXPECT_TRUE(changes_.isEmpty()) << "holding the designed state tells no one";
    options_.setValue(option::AnimatedShow, true);
    options_.setValue(option::AnimatedShow, false);
    options_.setValue(option::AnimatedShow, false);
    options_.setValue(option::ViewType, 2);
    options_.setValue(option::CurrentNoteName, QString());  // first value: told
    EXPECT_EQ(changes_, QStringList({"isAnimatedShow", "ViewType", "CurrentNoteName"}));
    EXPECT_FALSE(options_.value(option::AnimatedShow));
    EXPECT_EQ(options_.value(option::ViewType), 2);
    EXPECT_TRUE(commits_.isEmpty());
}

// The range starts at position 25, so 10 is fitted to 25, equals the held value and is not told;
// 400 is fitted to 255 and is.
TEST_F(OptionsTest, AValueIsFittedIntoItsControlsLimitsBeforeItIsCompared) {
    options_.holdRange(option::Opacity, TrackBarRange(25, 255, 25));
    options_.setValue(option::Opacity, 10);  // the slider stays at its minimum: nothing changes
    EXPECT_EQ(options_.value(option::Opacity), 25);
    EXPECT_TRUE(changes_.isEmpty());
    options_.setValue(option::Opacity, 400);
    EXPECT_EQ(options_.value(option::Opacity), 255);
    EXPECT_EQ(options_.range(option::Opacity)->position(), 255);
    // A list's index outside its entries selects none.
    options_.holdEntries(option::Placement, 4, 0);
    // Four entries give the indexes 0 to 3. So 7 becomes -1 and is told, -5 becomes -1 again and
    // is not, and 3 is told.
    options_.setValue(option::Placement, 7);
    EXPECT_EQ(options_.value(option::Placement), -1);
    options_.setValue(option::Placement, -5);
    options_.setValue(option::Placement, 3);
    EXPECT_EQ(options_.value(option::Placement), 3);
    EXPECT_EQ(changes_, QStringList({"Opacity", "Placement", "Placement"}));
}

TEST_F(OptionsTest, ASlidersBoundsFollowTheTrackBarsRulesAndPullItsValueIn) {
    QStringList limits;
    QObject::connect(&options_, &Options::limitsChanged,
                     [&limits](const QString& key) { limits << key; });
    // The width slider's designed range, then the start's: up to the monitor, from the designed
    // width.
    options_.holdRange(option::Width, TrackBarRange(0, 10, 0));
    // The maximum goes from 10 to 1920 with the position still 0. It has to come first: against a
    // maximum of 10, the minimum 621 would be refused.
    options_.setMaximum(option::Width, 1920);
    EXPECT_TRUE(changes_.isEmpty()) << "the position stays in the range";
    options_.setMinimum(option::Width, 621);
    EXPECT_EQ(options_.value(option::Width), 621);
    EXPECT_EQ(changes_, QStringList({"Width"}));
    // Refused: a maximum not above the minimum, a minimum not below the maximum, the same bound.
    options_.setMaximum(option::Width, 621);
    options_.setMinimum(option::Width, 1920);
    options_.setMinimum(option::Width, 621);
    EXPECT_EQ(options_.range(option::Width)->minimum(), 621);
    EXPECT_EQ(options_.range(option::Width)->maximum(), 1920);
    // The two accepted bounds, 1920 and 621, give two notices; the three refused calls give none.
    EXPECT_EQ(limits, QStringList({"Width", "Width"}));
    // A smaller monitor pulls the position down with the maximum.
    options_.setValue(option::Width, 1900);
    options_.setMaximum(option::Width, 1280);
    EXPECT_EQ(options_.value(option::Width), 1280);
    // In turn 0 to 621, 621 to 1900 and 1900 to 1280; the last comes from the bound alone.
    EXPECT_EQ(changes_, QStringList({"Width", "Width", "Width"}));
    EXPECT_EQ(options_.range(option::Height), std::nullopt);
    options_.setMaximum(option::Height, 1080);  // no slider: nothing
    EXPECT_EQ(limits.size(), 3);
}

// The held value is 2, so choosing 2 sends committed alone, while choosing 3 sends changed as
// well.
TEST_F(OptionsTest, AChoiceCommitsAlsoWhenTheValueStays) {
    options_.hold(option::Placement, 2);
    options_.choose(option::Placement, 2);
    options_.choose(option::Placement, 3);
    EXPECT_EQ(changes_, QStringList({"Placement"}));
    EXPECT_EQ(commits_, QStringList({"Placement", "Placement"}));
}

// With a null file, Opacity reads as its fallback 220 and not the 100 on disk, and the write of 50
// leaves those bytes as they were.
TEST_F(OptionsTest, WithoutAFileReadsGiveTheFallbacksAndWritesStoreNothing) {
    put("Opacity=100\r\n");
    options_.setFile(nullptr);
    EXPECT_EQ(options_.read(option::Opacity), 220);
    options_.write(option::Opacity, 50);
    EXPECT_EQ(bytes(), QByteArray("[Options]\r\nOpacity=100\r\n"));
}

// Compares the limits stored in the option constants, so it needs no fixture or file.
TEST(OptionTable, RangesAreTheControlsRanges) {
    struct Range {
        const Option<int>* option;
        int minimum, maximum;
    };
    const Range rows[] = {
        {&option::Placement, 0, 3},
        {&option::Opacity, 25, 255},
        {&option::Width, DesignedWidth, OptionRange::UpToScreen},
        {&option::Height, DesignedHeight, OptionRange::UpToScreen},
        {&option::DelayShow, 1, 50},
        {&option::DelayHide, 1, 50},
        {&option::ViewType, 0, 2},
    };
    for (const Range& row : rows) {
        SCOPED_TRACE(row.option->key);
        EXPECT_EQ(row.option->range.minimum, row.minimum);
        EXPECT_EQ(row.option->range.maximum, row.maximum);
        EXPECT_NE(std::string(row.option->written), "");
    }
}

}  // namespace
}  // namespace memlet
