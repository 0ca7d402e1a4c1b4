// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inifile.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <string>

#include "base/error.h"
#include "settings/programsettings.h"

namespace memlet {
namespace {

using namespace std::string_literals;

// Checks IniFile on real files in a temporary folder that goes away with each test. put and get
// work on raw bytes past IniFile, so a test can set up any encoding or line ending and see exactly
// what a write left on disk. A refused write must throw Error with the file's path in the message,
// which expectRefused checks. Tests that rely on file modes run their body through asAUser. The
// last one covers ProgramSettings, which supplies the section name itself.
class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString pathOf(const QString& name) const { return dir_.path() + "/" + name; }

    // Opening for writing cuts an existing file to nothing, and the QFile closes on return, so the
    // bytes are on disk before IniFile looks. A failed ASSERT leaves put, not the calling test.
    static void put(const QString& path, const std::string& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    static std::string get(const QString& path) {
        QFile f(path);
        // A marker and not an empty string, so that a missing file is not taken for an empty one.
        if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
        return f.readAll().toStdString();
    }

    static void expectRefused(IniFile& ini) {
        try {
            ini.writeString("Options", "k", "v");
            ADD_FAILURE() << "the write to " << ini.path().toStdString() << " was not refused";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + ini.path().toStdString());
        }
    }

    // Root passes every mode check: as root the case runs in a child that is the user nobody,
    // owning the test's folder, for whom the modes mean what they mean for any user.
    template <class Body>
    void asAUser(Body body) {
        if (::geteuid() != 0) {
            body();
            return;
        }
        const uid_t nobody = 65534;
        // The chown covers the folder and not what it holds, so the body has to make its own files
        // after the switch.
        ASSERT_EQ(::chown(QFile::encodeName(dir_.path()).constData(), nobody, nobody), 0);
        // The child works on its own copy of the test's state. A failure recorded there does not
        // reach the parent, so it travels back as the exit status.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Groups go first and the user last, since a process that has given up root may no
            // longer change its groups. Status 2 tells a failed switch from a failed body, which
            // gives 1.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
                ::setresuid(nobody, nobody, nobody) != 0)
                ::_exit(2);
            // After the body _exit skips the destructors, so the child's copy of dir_ does not
            // delete the folder the parent still uses.
            body();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the case failed as the user nobody (see above)";
    }

    QTemporaryDir dir_;
};

const QString kOptions = QStringLiteral("Options");

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreated) {
    IniFile ini(pathOf("m.ini"));
    EXPECT_EQ(ini.readString(kOptions, "DataDir", "Data"), "Data");
    EXPECT_EQ(ini.readInteger(kOptions, "Opacity", 220), 220);
    EXPECT_TRUE(ini.readBool(kOptions, "TrayIcon", true));
    EXPECT_FALSE(ini.readBool(kOptions, "DoubleClick", false));
    EXPECT_FALSE(ini.hasKey(kOptions, "DataDir"));
    EXPECT_FALSE(QFile::exists(ini.path()));
}

TEST_F(IniFileTest, FirstWritesCreateTheFile) {
    IniFile ini(pathOf("first.ini"));
    ini.writeBool(kOptions, "FocusOnTrayClick", true);
    ini.writeBool(kOptions, "FocusNoteOnSelect", true);
    EXPECT_EQ(get(ini.path()), "[Options]\r\nFocusOnTrayClick=1\r\nFocusNoteOnSelect=1\r\n");
}

TEST_F(IniFileTest, IntegerAndBooleanValues) {
    put(pathOf("v.ini"),
        "[Options]\r\nOpacity=0x80\r\nWidth=200px\r\nHeight=\r\nA=2\r\nB=-1\r\nC=no\r\nD=0\r\n"
        "E=\r\nF=\"7\"\r\n");
    IniFile ini(pathOf("v.ini"));
    // 0x80 is read as hexadecimal, 8 * 16 = 128. "200px" is no number as a whole, so the default
    // 621 comes back and not 200; an empty value gives the default too.
    EXPECT_EQ(ini.readInteger(kOptions, "Opacity", 220), 128);
    EXPECT_EQ(ini.readInteger(kOptions, "Width", 621), 621);
    EXPECT_EQ(ini.readInteger(kOptions, "Height", 441), 441);
    EXPECT_EQ(ini.readInteger(kOptions, "F", 0), 7);  // quotes go before the parse
    struct Row {
        const char* key;
        bool fallback;
        bool expected;
    };
    // A number is true unless it is 0, so 2 and -1 both give true. A text such as "no", an empty
    // value and a missing key give the default, which is why those keys appear with both defaults.
    const Row rows[] = {{"A", false, true},  {"B", false, true},   {"C", true, true},
                        {"C", false, false}, {"D", true, false},   {"E", true, true},
                        {"E", false, false}, {"None", true, true}, {"None", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + (row.fallback ? " default true" : " default false"));
        EXPECT_EQ(ini.readBool(kOptions, row.key, row.fallback), row.expected);
    }
}

TEST_F(IniFileTest, WrittenNumbersReadBack) {
    IniFile ini(pathOf("n.ini"));
    // INT_MIN has no positive counterpart in an int, so a parser that reads the digits into an int
    // and then negates them would overflow.
    ini.writeInteger(kOptions, "Min", INT_MIN);
    ini.writeInteger(kOptions, "Neg", -5);
    ini.writeBool(kOptions, "Off", false);
    EXPECT_EQ(get(ini.path()), "[Options]\r\nMin=-2147483648\r\nNeg=-5\r\nOff=0\r\n");
    EXPECT_EQ(ini.readInteger(kOptions, "Min", 0), INT_MIN);
    EXPECT_FALSE(ini.readBool(kOptions, "Off", true));
}

TEST_F(IniFileTest, EmptyValueIsNotTheDefault) {
    put(pathOf("e.ini"), "[Options]\r\nDataDir=\r\n");
    IniFile ini(pathOf("e.ini"));
    EXPECT_EQ(ini.readString(kOptions, "DataDir", "Data"), "");
    EXPECT_TRUE(ini.hasKey(kOptions, "DataDir"));
}

TEST_F(IniFileTest, DefaultIsTreatedLikeAValue) {
    IniFile ini(pathOf("d.ini"));
    // A default goes through the same trimming and unquoting as a value from the file: the two
    // blanks at the end and the pair of quotes are gone.
    EXPECT_EQ(ini.readString(kOptions, "k", "dflt  "), "dflt");
    EXPECT_EQ(ini.readString(kOptions, "k", "\"q\""), "q");
    EXPECT_EQ(ini.readString(kOptions, "k", QString::fromUtf8("Привет")),
              QString::fromUtf8("Привет"));
}

TEST_F(IniFileTest, LongValuesArriveCutTo2047Bytes) {
    // B has 1000 blanks before its 1500 two-byte characters. Trimming comes before the cut;
    // otherwise the blanks would use up 1000 of the 2047 bytes.
    put(
        pathOf("l.ini"), "[Options]\r\nA=" + std::string(3000, 'x') +
                             "\r\nB=" + std::string(1000, ' ') /* trimmed */ +
                             [] {
                                 std::string s;
                                 for (int i = 0; i < 1500; ++i) s += "\xD0\xB6";  // ж
                                 return s;
                             }() +
                             "\r\n");
    IniFile ini(pathOf("l.ini"));
    EXPECT_EQ(ini.readString(kOptions, "A", ""), QString(2047, 'x'));
    // 2047 bytes hold 1023 whole two-byte characters; the half character is dropped.
    EXPECT_EQ(ini.readString(kOptions, "B", ""), QString(1023, QChar(0x0436)));
}

TEST_F(IniFileTest, KeyWrittenAgainKeepsOneEntryAndOtherLines) {
    const std::string before = "; mine\n[Options]\nUnknown = keep me\nWidth=1\n[Other]\nWidth=9\n";
    put(pathOf("k.ini"), before);
    IniFile ini(pathOf("k.ini"));
    ini.writeInteger(kOptions, "Width", 2);
    // Key names match without regard to case: this write finds the line "Width" and keeps its
    // spelling. The rewritten line ends in CR LF while its neighbours keep LF, and the key of the
    // same name under [Other] stays 9.
    ini.writeInteger(kOptions, "width", 3);
    EXPECT_EQ(get(ini.path()),
              "; mine\n[Options]\nUnknown = keep me\nWidth=3\r\n[Other]\nWidth=9\n");
    EXPECT_EQ(ini.readInteger(kOptions, "WIDTH", 0), 3);
}

TEST_F(IniFileTest, EveryReadGoesToTheFile) {
    IniFile ini(pathOf("c.ini"));
    ini.writeString(kOptions, "k", "one");
    EXPECT_EQ(ini.readString(kOptions, "k", ""), "one");
    // Changed behind the object's back: a cached value would still give "one". The same holds for
    // the second IniFile below.
    put(ini.path(), "[Options]\r\nk=two\r\n");
    EXPECT_EQ(ini.readString(kOptions, "k", ""), "two");
    IniFile other(ini.path());
    other.writeString(kOptions, "k", "three");
    EXPECT_EQ(ini.readString(kOptions, "k", ""), "three");
}

TEST_F(IniFileTest, NewFilesAreUtf8) {
    IniFile ini(pathOf("u.ini"));
    ini.writeString(kOptions, "CurrentNoteName", QString::fromUtf8("Привет"));
    EXPECT_EQ(get(ini.path()),
              "[Options]\r\nCurrentNoteName=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n");
    EXPECT_EQ(ini.readString(kOptions, "CurrentNoteName", ""), QString::fromUtf8("Привет"));
}

TEST_F(IniFileTest, Cp1251FileStaysCp1251) {
    // "Привет" and "Мир" in windows-1251.
    put(pathOf("w.ini"), "[Options]\r\nA=\xCF\xF0\xE8\xE2\xE5\xF2\r\nB=x\r\n");
    // CF F0 is no valid UTF-8 sequence, so the file has to be taken as windows-1251. The new value
    // is encoded the same way, for a file with two encodings could not be read back as one.
    IniFile ini(pathOf("w.ini"));
    EXPECT_EQ(ini.readString(kOptions, "A", ""), QString::fromUtf8("Привет"));
    ini.writeString(kOptions, "B", QString::fromUtf8("Мир"));
    EXPECT_EQ(get(ini.path()), "[Options]\r\nA=\xCF\xF0\xE8\xE2\xE5\xF2\r\nB=\xCC\xE8\xF0\r\n");
    EXPECT_EQ(ini.readString(kOptions, "B", ""), QString::fromUtf8("Мир"));
}

TEST_F(IniFileTest, Cp1251FileMovesToUtf8ForACharacterItCannotHold) {
    put(pathOf("w.ini"), "[Options]\r\nA=\xCF\xF0\xE8\xE2\xE5\xF2\r\n");
    IniFile ini(pathOf("w.ini"));
    // Windows-1251 has no such characters, so the whole file is converted: the value of A,
    // untouched by the call, grows from six bytes to twelve.
    ini.writeString(kOptions, "B", QString::fromUtf8("日本"));
    EXPECT_EQ(get(ini.path()),
              "[Options]\r\nA=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n"
              "B=\xE6\x97\xA5\xE6\x9C\xAC\r\n");
    EXPECT_EQ(ini.readString(kOptions, "A", ""), QString::fromUtf8("Привет"));
    EXPECT_EQ(ini.readString(kOptions, "B", ""), QString::fromUtf8("日本"));
}

// A data folder or note name typed with blanks around it, or in quotes, comes back as typed.
TEST_F(IniFileTest, StringsReadBackAsWritten) {
    IniFile ini(pathOf("s.ini"));
    // Plain reading trims blanks and strips a pair of quotes, so the write has to protect these
    // values in some way. The test fixes the result and not the form on disk.
    const QString values[] = {" Data ", "\"Notes\"", "'x'", QString::fromUtf8(" Привет\t")};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        ini.writeString(kOptions, "DataDir", value);
        EXPECT_EQ(ini.readString(kOptions, "DataDir", "Data"), value);
    }
}

// Written, a line break would cut the value short and turn its rest into entries of their own.
TEST_F(IniFileTest, ValueWithALineBreakIsRefusedAndKeepsTheFile) {
    put(pathOf("b.ini"), "[Options]\r\nDataDir=Data\r\n");
    IniFile ini(pathOf("b.ini"));
    try {
        ini.writeString(kOptions, "DataDir", "x\r\nPlacement=3");
        ADD_FAILURE() << "the write was not refused";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + ini.path().toStdString());
    }
    EXPECT_EQ(get(ini.path()), "[Options]\r\nDataDir=Data\r\n");
}

TEST_F(IniFileTest, AStrayByteInACommentLeavesTheFileUtf8) {
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    // E9 before a line end is invalid UTF-8. Judged by that byte alone, the file would be
    // windows-1251 and the name would come back garbled.
    const std::string file = "; caf\xE9\r\n[Options]\r\nCurrentNoteName=" + privet + "\r\n";
    put(pathOf("s.ini"), file);
    IniFile ini(pathOf("s.ini"));
    EXPECT_EQ(ini.readString(kOptions, "CurrentNoteName", ""), QString::fromUtf8("Привет"));
    // Writing the same name changes nothing; another key keeps the comment's byte.
    ini.writeString(kOptions, "CurrentNoteName", QString::fromUtf8("Привет"));
    EXPECT_EQ(get(ini.path()), file);
    ini.writeString(kOptions, "DataDir", QString::fromUtf8("Zürich"));
    EXPECT_EQ(get(ini.path()), file + "DataDir=Z\xC3\xBCrich\r\n");
}

TEST_F(IniFileTest, WriteUnderARegularFileIsRefused) {
    // Refused even for root: no folder can be made inside a regular file.
    put(pathOf("file"), "not a folder");
    IniFile ini(pathOf("file/x.ini"));
    expectRefused(ini);
    EXPECT_EQ(get(pathOf("file")), "not a folder");
}

TEST_F(IniFileTest, WriteIntoAMissingFolderIsRefused) {
    IniFile ini(pathOf("missing/x.ini"));
    expectRefused(ini);
    EXPECT_FALSE(QDir(pathOf("missing")).exists());
}

TEST_F(IniFileTest, ReadOnlyFileIsRefusedAndKeepsItsBytes) {
    asAUser([this] {
        const std::string before = "[Options]\r\nk=old\r\n";
        put(pathOf("ro.ini"), before);
        ASSERT_EQ(::chmod(QFile::encodeName(pathOf("ro.ini")).constData(), 0444), 0);
        // The folder is writable, so a new file could be renamed over this one; the refusal has to
        // come from the file's own mode.
        IniFile ini(pathOf("ro.ini"));
        expectRefused(ini);
        EXPECT_EQ(get(ini.path()), before);
        EXPECT_EQ(ini.readString(kOptions, "k", ""), "old");
    });
}

TEST_F(IniFileTest, ReadOnlyFolderIsRefusedAndKeepsTheFile) {
    asAUser([this] {
        ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
        const std::string before = "[Options]\r\nk=old\r\n";
        put(pathOf("locked/s.ini"), before);
        const QByteArray folder = QFile::encodeName(pathOf("locked"));
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
        IniFile ini(pathOf("locked/s.ini"));
        expectRefused(ini);  // the file is writable, but it cannot be replaced
        ::chmod(folder.constData(), 0755);
        EXPECT_EQ(get(ini.path()), before);
    });
}

TEST_F(IniFileTest, UnreadableFileReadsDefaultsAndIsNotOverwritten) {
    asAUser([this] {
        put(pathOf("x.ini"), "[Options]\r\nk=secret\r\n");
        const QByteArray path = QFile::encodeName(pathOf("x.ini"));
        ASSERT_EQ(::chmod(path.constData(), 0200), 0);
        IniFile ini(pathOf("x.ini"));
        EXPECT_EQ(ini.readString(kOptions, "k", "dflt"), "dflt");
        // An unreadable file looks like a missing one to a read. If a write treated it so too, it
        // would start from nothing and lose k=secret.
        expectRefused(ini);
        ::chmod(path.constData(), 0644);
        EXPECT_EQ(get(ini.path()), "[Options]\r\nk=secret\r\n");
    });
}

TEST_F(IniFileTest, ProgramSettingsUseTheOptionsSection) {
    ProgramSettings settings(pathOf("p.ini"));
    settings.writeInteger("Placement", 2);
    settings.writeString("DataDir", "Notes");
    EXPECT_EQ(get(settings.path()), "[Options]\r\nPlacement=2\r\nDataDir=Notes\r\n");
    EXPECT_EQ(settings.readInteger("Placement", 0), 2);
    EXPECT_EQ(settings.readString("DataDir", "Data"), "Notes");
    EXPECT_TRUE(settings.readBool("TrayIcon", true));
}

}  // namespace
}  // namespace memlet
