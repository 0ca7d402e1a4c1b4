// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/noteslistformat.h"

namespace memlet {

NotesListContent parseNotesList(std::string_view bytes) {
    // Anything after a NUL is not part of the list.
    if (auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);

    // Decode first: CR and LF are single bytes in both encodings and never part of a UTF-8
    // sequence, so splitting the decoded text gives the same lines.
    DecodedText decoded = decodeText(bytes);
    const QString& text = decoded.text;

    NotesListContent result;
    result.encoding = decoded.encoding;
    // Each name is cut from the text in one piece: one allocation of its exact size.
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        if (c != u'\r' && c != u'\n') continue;
        result.names.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && chars[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // A trailing line end makes no extra, empty name.
    if (start < size) result.names.append(text.sliced(start));
    return result;
}

std::string formatNotesList(const QStringList& names, TextEncoding encoding) {
    QString text;
    for (const QString& name : names) {
        text += name;
        text += QStringLiteral("\r\n");
    }
    return encodeText(text, encoding);
}

bool endsInsideAName(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    return !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
}

}  // namespace memlet
