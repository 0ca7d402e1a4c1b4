// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

#include "base/textcodec.h"

namespace memlet {

// A ".note" file holds the editor's text; new line breaks are CR LF and nothing is added.
// In memory the editor's text uses "\n" for a line break.
struct NoteText {
    QString text;  // as the editor shows it: line breaks as "\n", up to the first NUL
    TextEncoding encoding = TextEncoding::Utf8;
    // How the file held it, so that a save writes back every byte nobody edited: each line
    // break as it was (CR LF, LF, CR, U+2029...), and the bytes from the first NUL on, which
    // the editor does not show.
    QStringList breaks;
    std::string tail;
};

// Up to the first NUL; CR LF, a lone CR, a lone LF and the characters the editor takes for a
// paragraph end (U+2029, U+FDD0, U+FDD1) each become one line break ("\n"); LF followed by CR
// is two. The encoding is detected, or given.
NoteText parseNoteText(std::string_view bytes);
NoteText parseNoteText(std::string_view bytes, TextEncoding encoding);

// A new file: every "\n" written as CR LF.
std::string formatNoteText(const QString& text, TextEncoding encoding);

// `text` saved over the file that `file` was read from: lines and breaks that the user did not
// touch keep their bytes, new breaks take the file's usual one, the bytes after a NUL stay.
std::string formatNoteText(const QString& text, const NoteText& file);

}  // namespace memlet
