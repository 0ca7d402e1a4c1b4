// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader and writer on whole documents. Input: section, key and value (each ended by a
// backslash and one more byte), then the document; the last bytes pick the buffer sizes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzztext.h"
#include "settings/initext.h"

namespace {

using memlet::fuzz::require;

// The format's blanks: the C blanks and SUB.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

bool isLineFree(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// A section or key name as the program writes them.
bool isPlainName(std::string_view s) {
    return !s.empty() && !isBlank(s.front()) && !isBlank(s.back()) &&
           s.find_first_of(std::string_view("[]=\r\n\0", 6)) == std::string_view::npos;
}

struct Span {
    std::size_t begin;
    std::size_t end;  // past the line end
};

// Physical lines: CR LF, a lone CR and a lone LF each end one.
std::vector<Span> lines(std::string_view doc) {
    std::vector<Span> out;
    std::size_t pos = 0;
    while (pos < doc.size()) {
        std::size_t end = doc.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = doc.size();
        } else {
            end += (doc[end] == '\r' && end + 1 < doc.size() && doc[end + 1] == '\n') ? 2 : 1;
        }
        out.push_back({pos, end});
        pos = end;
    }
    return out;
}

// The old lines that `after` does not keep byte for byte, when after = A + Y + B and
// before = A + X + B with A (or, with preferPrefix false, B) as long as possible.
std::size_t touchedLines(std::string_view before, std::string_view after, bool preferPrefix) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (preferPrefix) {
        suffix = std::min(suffix, shorter - prefix);
    } else {
        prefix = std::min(prefix, shorter - suffix);
    }
    const std::size_t from = prefix;
    const std::size_t to = before.size() - suffix;
    if (from >= to) return 0;
    std::size_t count = 0;
    for (const Span& line : lines(before)) {
        if (line.begin < to && line.end > from) ++count;
    }
    return count;
}

bool keepsOtherLines(std::string_view before, std::string_view after) {
    return touchedLines(before, after, true) <= 1 || touchedLines(before, after, false) <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(64);
    const std::string key = in.ConsumeRandomLengthString(64);
    const std::string value = in.ConsumeRandomLengthString(256);
    const auto bufferSize = in.ConsumeIntegralInRange<std::size_t>(0, 300);
    const auto spare = in.ConsumeIntegralInRange<std::size_t>(0, 2);
    const std::string doc = in.ConsumeRemainingBytesAsString();

    // Reading any document, with any names and buffer.
    if (auto got = memlet::ini::readValue(doc, section, key, bufferSize)) {
        require(got->size() + 1 <= std::max<std::size_t>(bufferSize, 1), "read fits its buffer");
    }
    const std::string read = memlet::ini::readString(doc, section, key, value, bufferSize);
    require(read.size() + 1 <= std::max<std::size_t>(bufferSize, 1), "readString fits its buffer");

    // Writing: whatever the names, only one old line may change; a value that no line can hold
    // is refused.
    const std::optional<std::string> written = memlet::ini::writeValue(doc, section, key, value);
    require(written.has_value() == isLineFree(value),
            "exactly the values with a line break are refused");
    if (!written) return 0;
    require(keepsOtherLines(doc, *written), "a write keeps every line it did not set");

    if (!isPlainName(section) || !isPlainName(key)) return 0;

    // Exactly as written. A quoted value needs a buffer one byte longer than the value: its
    // closing quote takes it.
    const auto got = memlet::ini::readValue(*written, section, key, value.size() + 2 + spare);
    require(got.has_value(), "a written key is found");
    require(*got == value, "a written value reads back as written");

    require(memlet::ini::writeValue(*written, section, key, value) == written,
            "writing the same value again changes nothing");
    return 0;
}
