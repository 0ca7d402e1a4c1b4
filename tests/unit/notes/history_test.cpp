// SPDX-License-Identifier: GPL-3.0-or-later
// The history of a note on disk: the thinning rule, the version files, and a history folder
// that holds anything at all.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "notes/store/historythinning.h"
#include "notes/store/linediff.h"
#include "notes/store/notehistory.h"

namespace memlet {
namespace {

// Covers the history from the pure rules up to the disk. versionsToKeep is tested on bare lists of
// times, then the file names that carry those times, then keeping, listing, pruning and moving in
// a temporary folder, and last the line comparison of two texts. The current time is passed in as
// an argument, so results do not hang on the system clock. A version's time comes from its file
// name, which is why the tests can write files now that count as hours old.
constexpr std::int64_t kMin = kMinuteMs, kHour = kHourMs, kDay = kDayMs;
// Noon of a day that starts a 30-day span from the epoch.
constexpr std::int64_t kNow = 1200 * kDay + 12 * kHour;

struct ThinningCase {
    const char* name;
    std::vector<std::int64_t> ages;  // before kNow
    // One flag for each age, at the same index; the input need not be sorted.
    std::vector<bool> kept;
};

class Thinning : public ::testing::TestWithParam<ThinningCase> {};

TEST_P(Thinning, KeepsWhatTheTableSays) {
    const ThinningCase& c = GetParam();
    std::vector<std::int64_t> times;
    // A negative age becomes a time after kNow, which is how the future case is made.
    for (std::int64_t age : c.ages) times.push_back(kNow - age);
    EXPECT_EQ(versionsToKeep(times, kNow), c.kept);
}

// The flags fit spans fixed from the epoch, not distances between versions. With kNow on day 1200,
// ages of 200 and 201 days are days 1000 and 999, both in the 30-day span that starts at day 990,
// so the newer one stays. Day 985 falls in the span before and is kept, though it is only 15 days
// from day 1000.
INSTANTIATE_TEST_SUITE_P(
    Table, Thinning,
    ::testing::Values(
        ThinningCase{"NoVersions", {}, {}},
        ThinningCase{"EveryOneOfTheLastHour", {0, 1, kMin, 59 * kMin, kHour}, {1, 1, 1, 1, 1}},
        ThinningCase{"PastTheHourOnePerTenMinutes",
                     {kHour + kMin, kHour + 2 * kMin, kHour + 11 * kMin},
                     {1, 0, 1}},
        ThinningCase{"TheNewestOfTheTenMinutesStaysWhateverTheOrder",
                     {3 * kHour + 2 * kMin, 3 * kHour + kMin},
                     {0, 1}},
        ThinningCase{"TheLastDayEndsTheTenMinutes", {kDay, kDay + kMin}, {1, 1}},
        ThinningCase{"PastADayOnePerDay",
                     {2 * kDay + kHour, 2 * kDay + 2 * kHour, 3 * kDay + kHour},
                     {1, 0, 1}},
        ThinningCase{"NinetyDaysOnePerDay", {90 * kDay - kHour, 90 * kDay - 2 * kHour}, {0, 1}},
        ThinningCase{"PastNinetyDaysOnePerMonth",
                     {200 * kDay, 201 * kDay, 215 * kDay, 400 * kDay},
                     {1, 0, 1, 1}},
        ThinningCase{"AVersionFromTheFutureStays", {-5 * kMin, -6 * kMin}, {1, 1}},
        ThinningCase{"TwoAtTheSameTimeAgedOneStays", {kDay * 3, kDay * 3}, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A year of typing: a save a minute for four hours a day keeps the history small.
TEST(Thinning, AYearOfTypingStaysUnderTwoHundredVersions) {
    std::vector<std::int64_t> times;
    // The largest size after any day's thinning, so the limit holds throughout the year and not
    // just at its end.
    std::size_t most = 0;
    for (int day = 0; day < 365; ++day) {
        for (int minute = 0; minute < 240; ++minute)
            times.push_back(kNow + day * kDay + 9 * kHour + minute * kMin);
        // Thinned at the end of each day's typing, as the next save would.
        const std::int64_t at = times.back();
        const std::vector<bool> keep = versionsToKeep(times, at);
        std::vector<std::int64_t> kept;
        for (std::size_t i = 0; i < times.size(); ++i)
            if (keep[i]) kept.push_back(times[i]);
        // The next day starts from the survivors, so the rule is applied again and again to its
        // own result, as in real use.
        times = kept;
        most = std::max(most, times.size());
    }
    // Roughly 180 are expected at the peak: 61 from the last hour (ages 0 to 60 minutes), 18
    // ten-minute spans from the rest of that evening, about 90 single days and about ten 30-day
    // spans.
    EXPECT_LE(most, 200u);
    EXPECT_GE(times.size(), 150u);  // a version a day for 90 days and more: nothing over-thinned
}

TEST(Thinning, ThinningTwiceChangesNothing) {
    std::vector<std::int64_t> times;
    for (std::int64_t t = kNow - 400 * kDay; t < kNow; t += 7 * kMin) times.push_back(t);
    const std::vector<bool> once = versionsToKeep(times, kNow);
    std::vector<std::int64_t> kept;
    for (std::size_t i = 0; i < times.size(); ++i)
        if (once[i]) kept.push_back(times[i]);
    // The second look comes a minute later. Steps of 7 minutes leave ages 5, 12 and so on up to 54
    // in the last hour; they become 6 to 55, so none crosses the hour and falls under the stricter
    // rule.
    const std::vector<bool> twice = versionsToKeep(kept, kNow + kMin);
    EXPECT_EQ(std::count(twice.begin(), twice.end(), true), static_cast<long>(kept.size()));
}

// ---- the version files ---------------------------------------------------------------------

TEST(VersionNames, SortByTimeAndReadBack) {
    const std::int64_t t = 1798220957123;  // 2026-12-25T17:49:17.123Z
    EXPECT_EQ(versionFileName(t), QStringLiteral("2026-12-25T17-49-17.123Z.txt"));
    EXPECT_EQ(versionTimeOf(versionFileName(t)), t);
    // Names must sort as text in the order of their times, which the fixed-width fields, largest
    // unit first, make possible.
    EXPECT_LT(versionFileName(t), versionFileName(t + 1));
    EXPECT_LT(versionFileName(t + 999), versionFileName(t + 1000));
}

// Close misses: a month 13, an hour 25, a space for the T, two-digit milliseconds, and a
// full-width 2 that Unicode counts as a digit. Accepting one would make a stranger's file open to
// pruning.
TEST(VersionNames, RefuseEveryOtherName) {
    for (const char* name :
         {"", "notes.txt", "2026-12-25T19-49-17.123Z", "2026-12-25T19-49-17.123Z.txt~",
          "2026-13-25T19-49-17.123Z.txt", "2026-12-25T25-49-17.123Z.txt",
          "2026-12-25 19-49-17.123Z.txt", "2026-12-25T19-49-17.12Z.txt",
          ".2026-12-25T19-49-17.123Z.txt", "２026-12-25T19-49-17.123Z.txt"})
        EXPECT_FALSE(versionTimeOf(QString::fromUtf8(name))) << name;
}

class HistoryFolder : public ::testing::Test {
  protected:
    // Only builds the path. Nothing is created until put or keepVersion runs, which the
    // missing-folder test relies on.
    QString folder() const { return dir_.filePath(QStringLiteral(".history/Идеи")); }
    void put(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(folder());
        QFile f(folder() + '/' + name);
        // ASSERT leaves put alone; the calling test goes on after a failure here.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static std::string read(const QString& path) {
        QFile f(path);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    }
    // Each test gets its own fixture object, so its folder starts empty and is deleted with it.
    QTemporaryDir dir_;
};

TEST_F(HistoryFolder, KeepsTheBytesAsTheyAreNewestFirst) {
    EXPECT_EQ(historyFolder(dir_.path(), QStringLiteral("Идеи")), folder());
    // Not valid UTF-8, and with mixed line ends, so any decoding or newline conversion on the way
    // would change the bytes.
    const std::string cp1251 = "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0\n";
    const QString first = keepVersion(folder(), cp1251, kNow);
    const QString second = keepVersion(folder(), "two", kNow - kHour);  // the clock went back
    const std::vector<NoteVersion> versions = listVersions(folder());
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].path, second);
    // The time asked for was an hour before the newest version, so the new one gets the newest
    // time plus one millisecond and still lists first.
    EXPECT_EQ(versions[0].timeMs, kNow + 1);
    EXPECT_EQ(versions[1].path, first);
    EXPECT_EQ(versions[1].size, static_cast<std::int64_t>(cp1251.size()));
    EXPECT_EQ(read(first), cp1251);
}

TEST_F(HistoryFolder, TheSameTextTwiceIsOneVersion) {
    EXPECT_FALSE(keepVersion(folder(), "text", kNow).isEmpty());
    EXPECT_TRUE(keepVersion(folder(), "text", kNow + kMin).isEmpty());
    EXPECT_FALSE(keepVersion(folder(), "other", kNow + 2 * kMin).isEmpty());
    // Only the newest version is compared: "text" is there already, but "other" came after it, so
    // it is kept again.
    EXPECT_FALSE(keepVersion(folder(), "text", kNow + 3 * kMin).isEmpty());
    EXPECT_EQ(listVersions(folder()).size(), 3u);
}

TEST_F(HistoryFolder, PruningDeletesWhatTheThinningGivesUp) {
    // The ages double as texts, so no version is skipped as a repeat. The second time lies before
    // the first and is moved to one millisecond after it; both then share a ten-minute span and
    // one must go.
    for (std::int64_t age : {3 * kHour + kMin, 3 * kHour + 2 * kMin, 5 * kMin})
        keepVersion(folder(), std::to_string(age), kNow - age);
    put(QStringLiteral("notes by hand.txt"), "mine");
    EXPECT_EQ(pruneVersions(folder(), kNow), 1);
    EXPECT_EQ(listVersions(folder()).size(), 2u);
    // Its name is not a version name, so pruning leaves it alone.
    EXPECT_TRUE(QFileInfo::exists(folder() + "/notes by hand.txt"));
}

// Whatever the folder holds, a listing, a keep and a prune go on with the versions there are.
TEST_F(HistoryFolder, AFuzzedFolderNeverStopsTheHistory) {
    const std::int64_t t = kNow - 2 * kHour;
    put(versionFileName(t), "good");
    put(QStringLiteral("garbage"), "x");
    put(QStringLiteral("2026-99-99T99-99-99.999Z.txt"), "x");
    put(QStringLiteral(".2026-12-25T19-49-17.123Z.txt"), "x");
    QDir().mkpath(folder() + '/' + versionFileName(t - kMin));  // a folder named as a version
    // A link whose target does not exist, again under a valid version name.
    QFile::link(folder() + "/nowhere", folder() + '/' + versionFileName(t - 2 * kMin));
    // A socket named as a version: it exists, and nobody can read it.
    {
        const QByteArray path = QFile::encodeName(folder() + '/' + versionFileName(t - 3 * kMin));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // addr starts zeroed, so copying at most one byte less than the array leaves the ending
        // zero in place.
        std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        // Binding creates the socket file, and it stays on disk after the descriptor is closed.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    const std::vector<NoteVersion> versions = listVersions(folder());
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].timeMs, t);
    EXPECT_FALSE(keepVersion(folder(), "new", kNow).isEmpty());
    // The two real versions are two hours apart, so neither is thinned out, and the unreadable
    // entries are not counted as deleted.
    EXPECT_EQ(pruneVersions(folder(), kNow), 0);
    EXPECT_EQ(listVersions(folder()).size(), 2u);
}

TEST_F(HistoryFolder, AMissingFolderHasNoVersionsAndIsMadeByTheFirst) {
    EXPECT_TRUE(listVersions(folder()).empty());
    EXPECT_EQ(pruneVersions(folder(), kNow), 0);
    EXPECT_FALSE(keepVersion(folder(), "first", kNow).isEmpty());
    EXPECT_EQ(listVersions(folder()).size(), 1u);
}

TEST_F(HistoryFolder, AHistoryThatCannotBeAFolderThrows) {
    // The parent must exist first, or the plain file that takes the folder's place could not be
    // created.
    QDir().mkpath(dir_.filePath(QStringLiteral(".history")));
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(listVersions(folder()).empty());
    // Listing treats the blocked path as empty, but keeping must throw, since an empty result
    // already means that the text was unchanged.
    EXPECT_ANY_THROW(keepVersion(folder(), "text", kNow));
}

TEST_F(HistoryFolder, MovingMergesIntoAnExistingHistory) {
    const QString to = dir_.filePath(QStringLiteral(".history/Новое"));
    keepVersion(folder(), "a", kNow);
    keepVersion(folder(), "b", kNow + 1);
    keepVersion(to, "c", kNow);  // a leftover at the same time as "a"
    EXPECT_TRUE(moveVersions(folder(), to));
    EXPECT_FALSE(QFileInfo::exists(folder()));
    const std::vector<NoteVersion> versions = listVersions(to);
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(read(versions[0].path), "b");
    // The older version has to move first: "a" finds kNow taken by "c" and goes to kNow + 1, which
    // pushes "b" to kNow + 2. The other way round "a" would end up newest.
    EXPECT_EQ(versions[0].timeMs, kNow + 2);  // both names were taken
}

TEST_F(HistoryFolder, MovingANewNameTakesTheFolder) {
    const QString to = dir_.filePath(QStringLiteral(".history/Новое"));
    keepVersion(folder(), "a", kNow);
    put(QStringLiteral("by hand.txt"), "mine");
    EXPECT_TRUE(moveVersions(folder(), to));
    EXPECT_EQ(listVersions(to).size(), 1u);
    // With no history under the new name, files that are not versions come along too.
    EXPECT_TRUE(QFileInfo::exists(to + "/by hand.txt"));
    // A note that has no history yet counts as moved, not as a failure.
    EXPECT_TRUE(moveVersions(dir_.filePath(QStringLiteral(".history/none")), to));
}

// ---- the lines that differ -----------------------------------------------------------------

struct DiffCase {
    const char* name;
    QStringList shown, other;
    // One flag per shown line; a line found only in the other text has no place here, as
    // OneDropped shows.
    std::vector<bool> differs;
};

class LineDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(LineDiff, MarksTheLinesTheOtherTextLacks) {
    EXPECT_EQ(differingLines(GetParam().shown, GetParam().other), GetParam().differs);
}

// Lines match in order and each line of the other text is used once. In Moved, "b" is matched and
// the "a" after it has nothing left to match; in Repeated, the single "a" covers just the first of
// three.
INSTANTIATE_TEST_SUITE_P(
    Table, LineDiff,
    ::testing::Values(DiffCase{"Same", {"a", "b"}, {"a", "b"}, {0, 0}},
                      DiffCase{"OtherEmpty", {"a", "b"}, {}, {1, 1}},
                      DiffCase{"ShownEmpty", {}, {"a"}, {}},
                      DiffCase{"OneChanged", {"a", "b", "c"}, {"a", "x", "c"}, {0, 1, 0}},
                      DiffCase{"OneAdded", {"a", "new", "b"}, {"a", "b"}, {0, 1, 0}},
                      DiffCase{"OneDropped", {"a", "c"}, {"a", "b", "c"}, {0, 0}},
                      DiffCase{"Moved", {"b", "a"}, {"a", "b"}, {0, 1}},
                      DiffCase{"Repeated", {"a", "a", "a"}, {"a"}, {0, 1, 1}},
                      DiffCase{"AllReplacedByX", {"one", "two"}, {"x"}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace memlet
