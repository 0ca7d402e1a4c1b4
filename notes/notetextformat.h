#pragma once

#include "settings/textcodec.h"

#include <QString>
#include <string>
#include <string_view>

namespace memlet {

// A ".note" file holds the editor's text with CR LF line breaks and nothing added.
// In memory the editor's text uses "\n" for a line break.
struct NoteText {
    QString text;  // line breaks as "\n"
    TextEncoding encoding = TextEncoding::Utf8;
};

// Up to the first NUL; CR LF, a lone CR and a lone LF each become one line break ("\n");
// LF followed by CR is two.
NoteText parseNoteText(std::string_view bytes);

// Every "\n" written as CR LF.
std::string formatNoteText(const QString& text, TextEncoding encoding);

}  // namespace memlet
