// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

namespace memlet {

// The first hit of a phrase in a note file, as the editor would show the file: where it starts in
// the editor's text (-1: none) and its line for a list of hits (`lineOfHit`).
struct NoteHit {
    qsizetype textHit = -1;
    QString line;
    bool operator==(const NoteHit&) const = default;
};

// The same answer as parsing the file (`parseNoteText`) and searching the editor's text, found
// at less cost: most notes hold no hit, which the bytes or the decoded text tell, and the
// editor's text differs from the decoded one only in its line ends.
NoteHit firstHitInNoteFile(std::string_view bytes, QStringView phrase);

}  // namespace memlet
