// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/programsettings.h"

#include <gtest/gtest.h>

namespace memlet {
namespace {

// Checks that settingsFilePath joins the program's folder, the argument (or the base name "memlet"
// when it is empty) and an ".ini" that is added even to "work.ini", without doubling a slash that
// ends the folder.
TEST(SettingsFilePathTest, Table) {
    struct Row {
        const char* exeDir;
        const char* argument;
        const char* expected;
    };
    const Row rows[] = {
        {"/opt/memlet", "", "/opt/memlet/memlet.ini"},
        {"/opt/memlet", "work", "/opt/memlet/work.ini"},
        {"/opt/memlet", "work.ini", "/opt/memlet/work.ini.ini"},
        {"/opt/memlet", "sub/x", "/opt/memlet/sub/x.ini"},
        {"/", "", "/memlet.ini"},
        {"/opt/memlet/", "work", "/opt/memlet/work.ini"},
    };
    for (const Row& row : rows) {
        // The rows have no names, so a failure is traced by its folder and argument.
        SCOPED_TRACE(std::string(row.exeDir) + " + \"" + row.argument + '"');
        EXPECT_EQ(settingsFilePath(row.exeDir, row.argument, "memlet"),
                  QString::fromUtf8(row.expected));
    }
}

}  // namespace
}  // namespace memlet
