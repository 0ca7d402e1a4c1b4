#include "notes/notetextformat.h"

namespace memlet {

NoteText parseNoteText(std::string_view bytes) {
    // The editor takes the text only up to the first NUL.
    if (auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);

    DecodedText decoded = decodeText(bytes);
    const QString& in = decoded.text;

    NoteText result;
    result.encoding = decoded.encoding;
    QString& out = result.text;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == u'\r') {
            out.append(u'\n');
            if (i + 1 < in.size() && in.at(i + 1) == u'\n') ++i;
        } else {
            out.append(c);  // a lone LF is already a line break
        }
    }
    return result;
}

std::string formatNoteText(const QString& text, TextEncoding encoding) {
    QString out = text;
    out.replace(u'\n', QStringLiteral("\r\n"));
    return encodeText(out, encoding);
}

}  // namespace memlet
