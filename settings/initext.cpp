// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/initext.h"

#include <vector>

namespace memlet::ini {

namespace {

// What the platform trims around lines, names and values: the C blanks (space, tab, LF, VT, FF,
// CR) and SUB, the old DOS end-of-file mark, which counts as a blank and ends nothing. Other
// control bytes and every byte from 0x80 up are text.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s) { return trimRight(trimLeft(s)); }

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

// A line starting with ";" is no comment of its own: it is a key like any other, so a lookup of
// ";k" finds the line ";k=v".
enum class LineKind { Blank, Header, Entry, Bare };

// One physical line. `end` includes the line end (CR LF, lone CR or lone LF); `contentEnd` does
// not.
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
    LineKind kind = LineKind::Blank;
    std::string_view name;   // section name of a header, key of an entry or a bare line
    std::string_view value;  // value of an entry, trimmed
};

Line classify(std::string_view document, std::size_t begin, std::size_t contentEnd,
              std::size_t end) {
    Line line;
    line.begin = begin;
    line.contentEnd = contentEnd;
    line.end = end;
    std::string_view content = document.substr(begin, contentEnd - begin);
    // A NUL ends the line for parsing; the bytes after it stay in the file.
    if (auto nul = content.find('\0'); nul != std::string_view::npos)
        content = content.substr(0, nul);
    content = trim(content);
    if (content.empty()) return line;
    if (content.front() == '[') {
        // The name runs to the last "]"; a "[" line without one is an ordinary line.
        if (auto close = content.rfind(']'); close != std::string_view::npos && close > 0) {
            line.kind = LineKind::Header;
            line.name = trim(content.substr(1, close - 1));
            return line;
        }
    }
    if (auto eq = content.find('='); eq != std::string_view::npos) {
        line.kind = LineKind::Entry;
        line.name = trimRight(content.substr(0, eq));
        line.value = trimLeft(content.substr(eq + 1));
    } else {
        line.kind = LineKind::Bare;  // a key with no value: reads give the default, writes set it
        line.name = content;
    }
    return line;
}

// A UTF-8 byte order mark is no part of the first line; a write keeps it where it is.
std::size_t textStart(std::string_view document) {
    return document.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

std::vector<Line> splitLines(std::string_view document) {
    std::vector<Line> lines;
    std::size_t pos = textStart(document);
    while (pos < document.size()) {
        std::size_t contentEnd = pos;
        while (contentEnd < document.size() && document[contentEnd] != '\r' &&
               document[contentEnd] != '\n') {
            ++contentEnd;
        }
        std::size_t end = contentEnd;
        if (end < document.size()) {
            end += (document[end] == '\r' && end + 1 < document.size() && document[end + 1] == '\n')
                       ? 2
                       : 1;
        }
        lines.push_back(classify(document, pos, contentEnd, end));
        pos = end;
    }
    return lines;
}

// Where a section and a key sit in the document. Only the first section of a name counts, and in
// it only the first line of the key. The lines before the first header form a section of their
// own, named ""; a header with an empty name ("[]") only repeats that name, so it is never found.
struct Location {
    bool found = false;
    std::optional<std::size_t> header;  // index of the section's header line; none for ""
    std::size_t bodyBegin = 0;          // index of the section's first line after its header
    std::size_t sectionEnd = 0;         // index one past the section's last line
    std::optional<std::size_t> key;     // index of the key's line
};

Location locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Location where;
    section = trim(section);
    key = trim(key);
    if (section.empty()) {
        where.found = true;
    } else {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == LineKind::Header && sameName(lines[i].name, section)) {
                where.found = true;
                where.header = i;
                where.bodyBegin = i + 1;
                break;
            }
        }
    }
    if (!where.found) return where;
    std::size_t i = where.bodyBegin;
    for (; i < lines.size() && lines[i].kind != LineKind::Header; ++i) {
        const Line& line = lines[i];
        if (!where.key && (line.kind == LineKind::Entry || line.kind == LineKind::Bare) &&
            sameName(line.name, key)) {
            where.key = i;
        }
    }
    where.sectionEnd = i;
    return where;
}

// The value as it arrives through a buffer of `bufferSize` bytes. One pair of matching quotes is
// removed; with a quoted value the last byte that fits is dropped once the buffer holds all of the
// value after its opening quote, which is what the platform does (so "abc" quoted through a
// 4-byte buffer gives "ab").
std::string copyEntry(std::string_view value, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                  value.back() == value.front();
    if (quoted) value.remove_prefix(1);
    std::string out(value.substr(0, bufferSize - 1));
    if (quoted && bufferSize >= value.size() && !out.empty()) out.pop_back();
    return out;
}

}  // namespace

std::optional<std::string> readValue(std::string_view document, std::string_view section,
                                     std::string_view key, std::size_t bufferSize) {
    std::vector<Line> lines = splitLines(document);
    Location where = locate(lines, section, key);
    if (!where.key || lines[*where.key].kind != LineKind::Entry) return std::nullopt;
    return copyEntry(lines[*where.key].value, bufferSize);
}

std::string readString(std::string_view document, std::string_view section, std::string_view key,
                       std::string_view fallback, std::size_t bufferSize) {
    if (auto value = readValue(document, section, key, bufferSize)) return *value;
    // Only spaces are cut from the end of a default, not the other blanks.
    while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
    return copyEntry(fallback, bufferSize);
}

bool fitsOnOneLine(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::optional<std::string> writeValue(std::string_view document, std::string_view section,
                                      std::string_view key, std::string_view value) {
    if (!fitsOnOneLine(value)) return std::nullopt;
    // The platform drops a value's leading blanks when writing and its trailing blanks and one
    // pair of quotes when reading. A value those rules would change is stored in quotes, which
    // every reader of the format removes again.
    std::string stored(value);
    const bool quotedAlready = value.size() >= 2 &&
                               (value.front() == '"' || value.front() == '\'') &&
                               value.back() == value.front();
    if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()) || quotedAlready))
        stored = '"' + stored + '"';

    std::vector<Line> lines = splitLines(document);
    Location where = locate(lines, section, key);
    std::string out;

    if (where.key) {
        const Line& line = lines[*where.key];
        if (line.kind == LineKind::Entry && line.value == stored) return std::string(document);
        out.append(document.substr(0, line.begin));
        out.append(line.name).append("=").append(stored).append("\r\n");
        out.append(document.substr(line.end));
        return out;
    }

    std::string entry = std::string(trimLeft(key)) + "=" + stored + "\r\n";
    if (where.found) {
        // After the last non-blank line of the section, before the blank lines that close it.
        std::optional<std::size_t> last = where.header;
        for (std::size_t i = where.bodyBegin; i < where.sectionEnd; ++i) {
            if (lines[i].kind != LineKind::Blank) last = i;
        }
        if (!last) {
            // The nameless section was empty: its first line opens the file.
            const std::size_t start = textStart(document);
            return std::string(document.substr(0, start)) + entry +
                   std::string(document.substr(start));
        }
        const Line& line = lines[*last];
        out.append(document.substr(0, line.end));
        if (line.end == line.contentEnd) out.append("\r\n");  // the file ended without a line end
        out.append(entry);
        out.append(document.substr(line.end));
        return out;
    }

    out.assign(document);
    if (out.size() > textStart(document) && out.back() != '\n' && out.back() != '\r')
        out.append("\r\n");
    out.append("[").append(trimLeft(section)).append("]\r\n").append(entry);
    return out;
}

}  // namespace memlet::ini
