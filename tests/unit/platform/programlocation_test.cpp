// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/programlocation.h"

#include <gtest/gtest.h>

namespace memlet {
namespace {

TEST(ProgramLocation, TheBaseNameIsTheWholeFileName) {
    struct Row {
        const char* file;
        const char* base;
    };
    // Only what follows the last slash counts, and nothing is cut from it: "notes.exe" keeps its
    // ending, the dot in "my.app" plays no part, and a name without a slash comes back whole.
    for (const Row& r : {Row{"/usr/bin/memlet", "memlet"}, Row{"/home/u/notes.exe", "notes.exe"},
                         Row{"/opt/my.app/memlet2", "memlet2"}, Row{"/memlet", "memlet"},
                         Row{"memlet", "memlet"}, Row{"/home/u/Заметки", "Заметки"}}) {
        EXPECT_EQ(ProgramLocation::baseNameOfPath(QString::fromUtf8(r.file)),
                  QString::fromUtf8(r.base))
            << r.file;
    }
}

}  // namespace
}  // namespace memlet
