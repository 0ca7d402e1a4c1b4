// SPDX-License-Identifier: GPL-3.0-or-later
// The ".note" text file. The input is read as a note file; the same bytes also drive a typed text
// for the round trip through the writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzztext.h"
#include "notes/store/notetextformat.h"

namespace {

using memlet::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using memlet::formatNoteText;
    using memlet::parseNoteText;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Any file: the editor's text has "\n" line breaks only, and saving it unedited and reading
    // that again gives the same text.
    const memlet::NoteText read = parseNoteText(bytes);
    require(!read.text.contains(u'\r') && !read.text.contains(QChar(0)),
            "no CR and no NUL in the editor's text");
    require(formatNoteText(read.text, read) == bytes, "a note saved unedited keeps its bytes");
    // An edit in the middle keeps the lines before and after it.
    qsizetype cut = read.text.size() / 2;
    if (cut < read.text.size() && read.text.at(cut).isLowSurrogate() && cut > 0 &&
        read.text.at(cut - 1).isHighSurrogate())
        ++cut;  // never between the halves of a pair
    const QString edited = read.text.left(cut) + u'x' + read.text.mid(cut);
    const memlet::NoteText again = parseNoteText(formatNoteText(edited, read), read.encoding);
    if (memlet::encodingFor(edited, read.encoding) == read.encoding)
        require(again.text == edited, "an edited note reads back as edited");
    require(again.tail == read.tail, "the bytes after a NUL stay");
    const std::string saved = formatNoteText(read.text, read.encoding);
    const memlet::NoteText reread = parseNoteText(saved, read.encoding);
    require(reread.text == read.text, "a note saved as read reads the same");
    require(formatNoteText(reread.text, reread.encoding) == saved,
            "a note saved as read saves the same bytes");

    // A typed text without CR and NUL survives the writer and the reader.
    FuzzedDataProvider in(data, size);
    const memlet::TextEncoding encoding = memlet::fuzz::someEncoding(in);
    // The editor holds no paragraph-end character but "\n": its document turns U+2029, U+FDD0
    // and U+FDD1 into paragraph ends, which is why the reader does too.
    const QString text =
        memlet::fuzz::typedText(in, 512, std::u16string_view(u"\r\0\u2029\uFDD0\uFDD1", 5));
    const std::string file = formatNoteText(text, encoding);
    const memlet::NoteText back = parseNoteText(file);
    if (memlet::fuzz::readsBackAsWritten(text, encoding, file)) {
        require(back.text == text, "parse(format(t)) == t");
        require(back.text.count(u'\n') == text.count(u'\n'), "every line break survives");
        require(formatNoteText(back.text, back.encoding) == file,
                "format(parse(format(t))) keeps the bytes");
    } else {
        // windows-1251 bytes read as UTF-8 may hold a paragraph end ("\xE2\x80\xA9" is "вЂ©"):
        // the reader shows it as a break, and a save over the file gives its bytes back.
        require(formatNoteText(back.text, back) == file,
                "format(parse(format(t))) keeps the bytes");
    }
    return 0;
}
