// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <string>
#include <string_view>

#include "base/textcodec.h"

namespace memlet {

// The list file "noteslist": every name followed by CR LF. Reading cuts at CR LF, lone CR and
// lone LF, stops at a NUL byte, keeps names verbatim (empty ones and duplicates included) and
// makes nothing of an empty rest after the last line end.
struct NotesListContent {
    QStringList names;
    TextEncoding encoding = TextEncoding::Utf8;
};

NotesListContent parseNotesList(std::string_view bytes);
std::string formatNotesList(const QStringList& names, TextEncoding encoding);

// Whether the list ends inside a name (the text before a NUL does not end with a line end): every
// writer ends each name with one, so the rest is a write still going on, seen mid-way.
bool endsInsideAName(std::string_view bytes);

}  // namespace memlet
