// SPDX-License-Identifier: GPL-3.0-or-later
// The list file "noteslist". The input is read as a list file; the same bytes also drive a list
// of typed names for the round trip through the writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzztext.h"
#include "notes/store/noteslistformat.h"

namespace {

using memlet::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using memlet::formatNotesList;
    using memlet::parseNotesList;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Any file: no name holds a line break or NUL, and writing what was read reads back the same.
    const memlet::NotesListContent read = parseNotesList(bytes);
    for (const QString& name : read.names) {
        require(!name.contains(u'\r') && !name.contains(u'\n') && !name.contains(QChar(0)),
                "names hold no line end and no NUL");
    }
    const std::string rewritten = formatNotesList(read.names, read.encoding);
    const memlet::NotesListContent reread = parseNotesList(rewritten);
    require(reread.names == read.names, "a list written as read reads the same");
    require(formatNotesList(reread.names, reread.encoding) == rewritten,
            "a list written as read writes the same bytes");

    // Typed names without line breaks or NUL survive the writer and the reader.
    FuzzedDataProvider in(data, size);
    const memlet::TextEncoding encoding = memlet::fuzz::someEncoding(in);
    QStringList names;
    const auto count = in.ConsumeIntegralInRange<int>(0, 16);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i)
        names.append(memlet::fuzz::typedText(in, 24, std::u16string_view(u"\r\n\0", 3)));
    const std::string file = formatNotesList(names, encoding);
    const memlet::NotesListContent back = parseNotesList(file);
    if (memlet::fuzz::readsBackAsWritten(names.join(QString()), encoding, file))
        require(back.names == names, "parse(format(names)) == names");
    require(back.names.size() == names.size(), "one name per line");
    require(formatNotesList(back.names, back.encoding) == file,
            "format(parse(format(names))) keeps the bytes");
    return 0;
}
