// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notetextformat.h"

#include <algorithm>

namespace memlet {

namespace {

// The characters QTextDocument turns into a paragraph end when it takes a text.
bool isParagraphEnd(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// The break the file mostly uses, for lines the user adds; CR LF when it has none.
QString usualBreak(const QStringList& breaks) {
    const qsizetype crlf = breaks.count(QStringLiteral("\r\n"));
    const qsizetype lf = breaks.count(QStringLiteral("\n"));
    const qsizetype cr = breaks.count(QStringLiteral("\r"));
    if (lf > crlf && lf >= cr) return QStringLiteral("\n");
    if (cr > crlf && cr > lf) return QStringLiteral("\r");
    return QStringLiteral("\r\n");
}

}  // namespace

NoteText parseNoteText(std::string_view bytes) {
    // The encoding of what the editor shows: the bytes after a NUL do not count.
    return parseNoteText(bytes, detectEncoding(bytes.substr(0, bytes.find('\0'))));
}

NoteText parseNoteText(std::string_view bytes, TextEncoding encoding) {
    NoteText result;
    result.encoding = encoding;
    // The editor takes the text only up to the first NUL; the rest is kept for the save.
    if (auto nul = bytes.find('\0'); nul != std::string_view::npos) {
        result.tail.assign(bytes.substr(nul));
        bytes = bytes.substr(0, nul);
    }
    const QString in = decodeAs(bytes, encoding);
    QString& out = result.text;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == u'\r' && i + 1 < in.size() && in.at(i + 1) == u'\n') {
            result.breaks.append(QStringLiteral("\r\n"));
            out.append(u'\n');
            ++i;
        } else if (c == u'\r' || c == u'\n' || isParagraphEnd(c)) {
            result.breaks.append(QString(c));
            out.append(u'\n');
        } else {
            out.append(c);
        }
    }
    return result;
}

std::string formatNoteText(const QString& text, TextEncoding encoding) {
    QString out = text;
    out.replace(u'\n', QStringLiteral("\r\n"));
    return encodeText(out, encoding);
}

std::string formatNoteText(const QString& text, const NoteText& file) {
    const QStringList now = text.split(u'\n');
    const QStringList before = file.text.split(u'\n');
    const qsizetype n = now.size(), m = before.size();
    // The lines the user did not touch: a common run at the start and one at the end.
    qsizetype prefix = 0;
    while (prefix < n && prefix < m && now[prefix] == before[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix &&
           now[n - 1 - suffix] == before[m - 1 - suffix])
        ++suffix;
    const QString usual = usualBreak(file.breaks);
    // The break after old line k, when the old file had one there.
    auto oldBreak = [&](qsizetype k) {
        return k >= 0 && k < file.breaks.size() ? file.breaks[k] : usual;
    };

    QString out;
    out.reserve(text.size() + n);
    for (qsizetype j = 0; j < n; ++j) {
        out += now[j];
        if (j == n - 1) break;
        if (j < prefix && j < m - 1)
            out += oldBreak(j);
        else if (suffix > 0 && j >= n - suffix - 1)
            out += oldBreak(j - n + m);  // in or just before the common end: as it stood there
        else if (j >= prefix && j - prefix < m - suffix - prefix)
            out += oldBreak(j);  // an edited line keeps the break of the line it stands for
        else
            out += usual;
    }
    return encodeText(out, file.encoding) + file.tail;
}

}  // namespace memlet
