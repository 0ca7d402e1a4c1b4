#include "notes/noteslistformat.h"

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
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            result.names.append(name);
            name.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        } else {
            name.append(c);
        }
    }
    // A trailing line end makes no extra, empty name.
    if (!name.isEmpty()) result.names.append(name);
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

}  // namespace memlet
