// SPDX-License-Identifier: GPL-3.0-or-later
// Our INI format against the results of the Windows private-profile functions on the same inputs
// (the reference cases, format described in their README). Every case is its own test.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/textcodec.h"
#include "settings/inifile.h"
#include "settings/initext.h"

namespace memlet {
namespace {

namespace fs = std::filesystem;

// ---- The case language ----------------------------------------------------------------------

struct Token {
    // Tells "absent" in quotes, a string, from the bare word absent; expectFile relies on the
    // difference.
    bool isString = false;
    std::string text;
};

struct Op {
    std::string name;
    std::vector<Token> args;
    std::string line;  // as written, for messages
};

struct Result {
    Op echo;
    std::map<std::string, Token> fields;
    std::string line;
};

// Filled in two passes by parseCases: first the setup and the operations, then the results found
// under the same name. ops[i] and results[i] belong together, which runCase checks by their number
// and by the echo.
struct Case {
    std::string name;
    std::string testName;
    std::string source;
    std::optional<std::string> file;
    bool missingDir = false;
    bool readOnly = false;
    std::vector<Op> ops;
    std::vector<Result> results;
    bool hasResults = false;
    bool departs = false;  // the results are Memlet's departure from the reference
    // A case with a problem is still registered, and runCase fails on it, so bad case files show
    // up as failing tests.
    std::string problem;   // set when the case files could not be used
};

// Reads one line from left to right. It holds a view and a position: the text passed in has to
// outlive it, and a copy is a cheap way to look ahead. Malformed strings throw.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }

    // True for a quote, or for digits followed by *" as in 3*"y". A number alone, such as the 2048
    // of a read, is a bare word. Nothing is consumed.
    bool startsString() const {
        std::size_t p = pos_;
        if (p < text_.size() && text_[p] == '"') return true;
        while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) ++p;
        return p > pos_ && p + 1 < text_.size() && text_[p] == '*' && text_[p + 1] == '"';
    }

    // A STRING: quoted pieces and N*"..." repeats with no blanks between them.
    std::string string() {
        // Goes on while another piece starts right where the last one ended: "big="3*"y""!" gives
        // big=yyy!, and a blank ends it. The result is empty when no string starts here.
        std::string out;
        while (startsString()) {
            std::size_t repeat = 1;
            if (text_[pos_] != '"') {
                std::size_t star = text_.find('*', pos_);
                repeat = std::stoul(std::string(text_.substr(pos_, star - pos_)));
                pos_ = star + 1;
            }
            std::string piece = quoted();
            for (std::size_t i = 0; i < repeat; ++i) out += piece;
        }
        return out;
    }

    // A bare word, up to a blank (or to `stop`).
    std::string word(char stop = ' ') {
        // Leaves the position on the blank or the stop character, so the caller can check for it;
        // parseResult uses that for the "=" after a field name. At the end of the text the word is
        // empty.
        skipBlanks();
        std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' &&
               text_[pos_] != stop) {
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    Token token() {
        skipBlanks();
        if (startsString()) return {true, string()};
        return {false, word()};
    }

    bool consume(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }

  private:
    // Starts on the opening quote and leaves the position after the closing one. A quote or
    // backslash inside has to be escaped, and a text that ends early or holds an unknown escape
    // throws.
    std::string quoted() {
        if (!consume('"')) throw std::runtime_error("expected '\"'");
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) throw std::runtime_error("unterminated string");
            char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (pos_ >= text_.size()) throw std::runtime_error("unterminated escape");
            char e = text_[pos_++];
            switch (e) {
                case '\\':
                    out.push_back('\\');
                    break;
                case '"':
                    out.push_back('"');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'x': {
                    // Two characters are taken, no more, so \x00 followed by the letter a stays
                    // two bytes; C++ would read on and make it one.
                    if (pos_ + 2 > text_.size()) throw std::runtime_error("short \\x escape");
                    out.push_back(static_cast<char>(
                        std::stoi(std::string(text_.substr(pos_, 2)), nullptr, 16)));
                    pos_ += 2;
                    break;
                }
                default:
                    throw std::runtime_error(std::string("unknown escape \\") + e);
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Shared by the case lines and the result lines. It stops before a bare "=>" and leaves that for
// parseResult; without one it runs to the end of the line.
Op parseOp(Scanner& s, const std::string& line) {
    Op op;
    op.line = line;
    op.name = s.word();
    while (!s.atEnd()) {
        if (!s.startsString()) {
            // A copy looks ahead, so the word stays unread when it is an argument. A quoted "=>"
            // is a string and does not end the list.
            Scanner peek = s;
            if (peek.word() == "=>") break;
        }
        op.args.push_back(s.token());
    }
    return op;
}

// Splits a line such as: write "s" "k" "w" => ret=0 err=3 file=absent into the echoed operation
// and its named fields. A field given twice keeps the last value.
Result parseResult(const std::string& line) {
    Scanner s(line);
    Result r;
    r.line = line;
    r.echo = parseOp(s, line);
    if (s.word() != "=>") throw std::runtime_error("no \"=>\" in result: " + line);
    while (!s.atEnd()) {
        std::string name = s.word('=');
        if (!s.consume('=')) throw std::runtime_error("bad result field in: " + line);
        r.fields[name] = s.startsString() ? Token{true, s.string()} : Token{false, s.word()};
    }
    return r;
}

std::vector<std::string> readLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // The file is read as binary, so the CR of a CR LF is taken off here and both kinds of
        // line end give the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool ignorable(const std::string& line) {
    auto first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

std::string trimmed(const std::string& line) {
    auto first = line.find_first_not_of(" \t");
    auto last = line.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

std::string testNameFor(const std::string& prefix, const std::string& name) {
    std::string out = prefix;
    for (char c : name) out.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return out;
}

// The result blocks of an expected text, by case name, in the order they appear.
struct ResultBlock {
    std::string name;
    std::vector<Result> results;
    std::string problem;
};

// Lines outside a case are passed over here, while parseCases refuses them. A bad result line is
// noted on its block and reading goes on, so one error spoils one case and not the file.
std::vector<ResultBlock> parseResultBlocks(const std::vector<std::string>& lines) {
    std::vector<ResultBlock> blocks;
    ResultBlock* current = nullptr;
    for (const std::string& raw : lines) {
        if (ignorable(raw)) continue;
        std::string line = trimmed(raw);
        Scanner s(line);
        std::string word = s.word();
        if (word == "case") {
            blocks.push_back({s.word(), {}, {}});
            // The pointer is good until the next push_back, which may move the blocks; it is set
            // anew right after each one. parseCases does the same with its cases.
            current = &blocks.back();
        } else if (word == "end") {
            current = nullptr;
        } else if (current) {
            try {
                current->results.push_back(parseResult(line));
            } catch (const std::exception& e) {
                current->problem = e.what();
            }
        }
    }
    return blocks;
}

// Parses a cases text, its expected text and the departures (Memlet's own results where it
// deliberately answers otherwise than the reference) into cases; a problem with one case is kept
// on it.
std::vector<Case> parseCases(const std::vector<std::string>& caseLines,
                             const std::vector<std::string>& expectedLines,
                             const std::string& source, const std::string& prefix,
                             const std::vector<std::string>& departureLines = {}) {
    std::vector<Case> cases;
    Case* current = nullptr;
    for (const std::string& raw : caseLines) {
        if (ignorable(raw)) continue;
        std::string line = trimmed(raw);
        try {
            Scanner s(line);
            std::string word = s.word();
            if (word == "case") {
                cases.push_back({});
                current = &cases.back();
                current->name = s.word();
                current->testName = testNameFor(prefix, current->name);
                current->source = source;
            } else if (!current) {
                throw std::runtime_error("line outside a case: " + line);
            } else if (word == "end") {
                current = nullptr;
            } else if (word == "file") {
                s.skipBlanks();
                current->file = s.string();
            } else if (word == "nofile") {
                current->file.reset();
            } else if (word == "missingdir") {
                current->missingDir = true;
            } else if (word == "readonly") {
                current->readOnly = true;
            } else {
                // The first word has been read from s to tell the setup words apart, so the
                // operation is parsed from the start of the line again.
                Scanner opScanner(line);
                current->ops.push_back(parseOp(opScanner, line));
            }
        } catch (const std::exception& e) {
            // Outside a case there is nowhere to keep the problem, so it goes on to
            // loadReferenceCases, which makes one failing case of the file.
            if (!current) throw;
            current->problem = e.what();
        }
    }

    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // emplace keeps the first entry, so the results go to the first case of the name and the
        // second one fails by its problem.
        if (!byName.emplace(cases[i].name, i).second)
            cases[i].problem = "a second case of the name " + cases[i].name + " in " + source;
    }
    // Gives results to cases by name. The later call wins: a departure replaces the whole result
    // list of its case, not single results. A block without a case becomes a case of its own that
    // fails, so a renamed or deleted case cannot leave its results behind unseen.
    auto apply = [&](const std::vector<ResultBlock>& blocks, bool departure) {
        for (const ResultBlock& block : blocks) {
            auto it = byName.find(block.name);
            if (it == byName.end()) {
                Case orphan;
                orphan.name = block.name;
                orphan.testName = testNameFor(prefix, block.name);
                orphan.source = source;
                orphan.problem = std::string(departure ? "departures" : "expected results") +
                                 " for a case that " + source + " does not hold";
                // The index is taken before push_back, when cases.size() is the place the orphan
                // will get. The entry also lets a later block of this name find it and not add
                // another.
                byName.emplace(block.name, cases.size());
                cases.push_back(orphan);
                continue;
            }
            Case& c = cases[it->second];
            c.results = block.results;
            c.hasResults = true;
            c.departs = departure;
            if (!block.problem.empty()) c.problem = block.problem;
        }
    };
    apply(parseResultBlocks(expectedLines), false);
    apply(parseResultBlocks(departureLines), true);
    for (Case& c : cases) {
        if (c.problem.empty() && !c.hasResults) c.problem = "no expected results for this case";
    }
    return cases;
}

fs::path casesFolder() {
    if (const char* env = std::getenv("MEMLET_INI_CASES"); env && *env) return env;
    return MEMLET_INI_CASES_DEFAULT;
}

// Every "cases.txt" (or "<name>cases.txt") in the folder, with "expected.txt" beside it.
std::vector<Case> loadReferenceCases() {
    const fs::path folder = casesFolder();
    std::vector<Case> all;
    // Adds a case that fails with the message. Returning an empty list would leave no test to tell
    // of the trouble.
    auto problem = [&](const std::string& what) {
        Case c;
        c.name = c.testName = "reference_cases_unusable";
        c.problem = what;
        all.push_back(c);
        return all;
    };
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return problem("no folder " + folder.string());
    std::vector<fs::path> caseFiles;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() >= 9 &&
            name.compare(name.size() - 9, 9, "cases.txt") == 0) {
            caseFiles.push_back(entry.path());
        }
    }
    // A directory is listed in no fixed order, so the paths are sorted to give the tests the same
    // order on each run.
    std::sort(caseFiles.begin(), caseFiles.end());
    if (caseFiles.empty()) return problem("no cases.txt in " + folder.string());
    for (const fs::path& casesPath : caseFiles) {
        std::string name = casesPath.filename().string();
        // 9 is the length of "cases.txt". For strcases.txt the stem is "str", its results are in
        // strexpected.txt and its test names begin with str_.
        std::string stem = name.substr(0, name.size() - 9);
        fs::path expectedPath = casesPath.parent_path() / (stem + "expected.txt");
        fs::path departuresPath = casesPath.parent_path() / (stem + "departures.txt");
        std::string prefix = stem.empty() ? "" : testNameFor("", stem) + "_";
        try {
            std::vector<std::string> departures;
            // The departures may be missing; the expected results may not, and readLines throws
            // for them.
            if (fs::exists(departuresPath, ec)) departures = readLines(departuresPath);
            auto cases = parseCases(readLines(casesPath), readLines(expectedPath),
                                    casesPath.string(), prefix, departures);
            all.insert(all.end(), cases.begin(), cases.end());
        } catch (const std::exception& e) {
            Case c;
            c.name = c.testName = testNameFor(prefix, "unreadable");
            c.problem = casesPath.string() + ": " + e.what();
            all.push_back(c);
        }
    }
    if (all.empty()) return problem("no case in " + folder.string());
    return all;
}

// ---- Comparing files --------------------------------------------------------------------------

// The blanks the reference trims around lines, names and values: the C blanks and SUB.
std::string referenceTrimmed(const std::string& line) {
    const char* blanks = " \t\n\v\f\r\x1A";
    auto first = line.find_first_not_of(blanks);
    auto last = line.find_last_not_of(blanks);
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// The reference rewrites the whole file whenever it changes; we keep untouched lines as they were.
// Both sides are compared in the reference's normal form: blank lines dropped, blanks around "="
// and inside "[ ]" removed, text after a header's "]" dropped, a header with an empty name dropped
// (the reference writes none for it), every line end CR LF. A line is also cut at a NUL: the
// reference keeps a line only up to its first NUL, while Windows itself, like Memlet, keeps those
// bytes.
std::string normalForm(std::string_view file) {
    std::string out;
    std::size_t pos = 0;
    if (file.substr(0, 3) == "\xEF\xBB\xBF") {
        // A UTF-8 byte order mark is no part of the first line.
        out = file.substr(0, 3);
        pos = 3;
    }
    while (pos < file.size()) {
        std::size_t end = file.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = file.size();
        std::string line(file.substr(pos, end - pos));
        pos = end;
        // CR LF counts as one line end, and a CR or LF alone as one too, so "\r\r" ends two lines.
        if (pos < file.size())
            pos += (file[pos] == '\r' && pos + 1 < file.size() && file[pos + 1] == '\n') ? 2 : 1;

        // Cut before trimming, so blanks in front of the NUL go too: "a \0b" becomes "a".
        if (auto nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
        line = referenceTrimmed(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            // The last bracket closes the header: "[a]b] x" gives "[a]b]". Without one the line is
            // kept as trimmed, even with a "=" in it, since the branch for keys is passed over.
            if (auto close = line.rfind(']'); close != std::string::npos && close > 0) {
                std::string name = referenceTrimmed(line.substr(1, close - 1));
                if (name.empty()) continue;
                line = "[" + name + "]";
            }
        } else if (auto eq = line.find('='); eq != std::string::npos) {
            // The first "=" splits the line, so "k = a = b" becomes "k=a = b".
            line =
                referenceTrimmed(line.substr(0, eq)) + "=" + referenceTrimmed(line.substr(eq + 1));
        }
        out += line + "\r\n";
    }
    return out;
}

// Both sides of a comparison go through this, so a failure message shows NUL, line ends and bytes
// above 0x7E as escapes in the manner of the case files.
std::string printable(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + ch;
        else if (c < 0x20 || c > 0x7E) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else
            out.push_back(ch);
    }
    return out + "\"";
}

// ---- Running a case ---------------------------------------------------------------------------

const std::set<std::string> kUnusedOps = {
    "keys", "sections", "readint", "delete-key", "delete-section", "write-null-key", "flush"};

// Where a case's file lives. A pure case keeps the bytes in memory and runs on the format code;
// a case whose writes are to be refused runs on a real file through IniFile.
class CaseFile {
  public:
    explicit CaseFile(const Case& c) : bytes_(c.file) {
        // A writable case with its folder in place needs no disk and leaves here. Otherwise path_
        // is what IniFile gets and contentPath_ the file whose bytes are compared; they differ
        // only when root's read-only case holds a file.
        if (!c.missingDir && !c.readOnly) return;
        onDisk_ = true;
        if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
        const QString root = dir_.path();
        if (c.missingDir) {
            path_ = root + "/missing/case.ini";
            contentPath_ = path_;
            return;
        }
        if (::geteuid() == 0) {
            // Root may write to any read-only file, so the refusal is emulated: the settings
            // path lies under a regular file, which no one can write through. That regular file
            // stands for the case's file and must keep its bytes.
            const QString blocker = root + "/readonly";
            writeBytes(blocker, c.file.value_or(std::string()));
            path_ = blocker + "/case.ini";
            // A case without a file looks at path_, which cannot exist below a regular file, so
            // bytes() gives no value as expected.
            contentPath_ = c.file ? blocker : path_;
            return;
        }
        if (c.file) {
            path_ = root + "/case.ini";
            writeBytes(path_, *c.file);
            ::chmod(QFile::encodeName(path_).constData(), 0444);
        } else {
            // With no file to protect, the folder is the thing that is read-only: mode 0555 keeps
            // the file from being created in it.
            QDir(root).mkdir("locked");
            ::chmod(QFile::encodeName(root + "/locked").constData(), 0555);
            path_ = root + "/locked/case.ini";
        }
        contentPath_ = path_;
    }

    ~CaseFile() {
        if (onDisk_) {
            // Let the temporary folder be removed.
            ::chmod(QFile::encodeName(dir_.path() + "/locked").constData(), 0755);
        }
    }

    bool onDisk() const { return onDisk_; }
    const QString& path() const { return path_; }

    std::optional<std::string> bytes() const {
        if (!onDisk_) return bytes_;
        QFile f(contentPath_);
        if (!f.exists()) return std::nullopt;
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the case file");
        QByteArray all = f.readAll();
        return std::string(all.constData(), static_cast<std::size_t>(all.size()));
    }

    void set(std::string bytes) { bytes_ = std::move(bytes); }

  private:
    static void writeBytes(const QString& path, const std::string& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot make the case file");
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::optional<std::string> bytes_;
    bool onDisk_ = false;
    // Made for pure cases as well, though they leave it empty; its destructor runs after ~CaseFile
    // has made the locked folder writable again.
    QTemporaryDir dir_;
    QString path_;
    QString contentPath_;
};

std::string field(const Result& r, const std::string& name) {
    auto it = r.fields.find(name);
    if (it == r.fields.end()) throw std::runtime_error("result without " + name + ": " + r.line);
    return it->second.text;
}

void expectFile(const CaseFile& file, const Result& r) {
    std::optional<std::string> actual = file.bytes();
    const Token& expected = r.fields.at("file");
    if (!expected.isString && expected.text == "absent") {
        // *actual is read only when the check fails, and then there is a value: the message is not
        // evaluated on success.
        EXPECT_FALSE(actual.has_value()) << "file should be absent, holds " << printable(*actual);
        return;
    }
    ASSERT_TRUE(actual.has_value()) << "file is absent";
    EXPECT_EQ(printable(normalForm(*actual)), printable(normalForm(expected.text)))
        << "file bytes: " << printable(*actual);
}

void runOp(const Op& op, const Result& r, CaseFile& file) {
    auto arg = [&](std::size_t i) -> const std::string& {
        if (i >= op.args.size()) throw std::runtime_error("too few arguments: " + op.line);
        return op.args[i].text;
    };

    if (op.name == "read") {
        std::size_t size = op.args.size() > 3 ? std::stoul(arg(3)) : 2048;
        std::string got =
            ini::readString(file.bytes().value_or(std::string()), arg(0), arg(1), arg(2), size);
        EXPECT_EQ(printable(got), printable(field(r, "str")));
        EXPECT_EQ(std::to_string(got.size()), field(r, "ret"));
        return;
    }
    if (op.name == "write") {
        // ret is 0 for a refused write. In memory writeValue says so by giving no value; IniFile
        // says so by throwing Error.
        const bool refused = field(r, "ret") == "0";
        if (!file.onDisk()) {
            auto updated =
                ini::writeValue(file.bytes().value_or(std::string()), arg(0), arg(1), arg(2));
            if (refused) {
                EXPECT_FALSE(updated.has_value()) << "the write was not refused";
            } else {
                ASSERT_TRUE(updated.has_value()) << "the write was refused";
                file.set(*updated);
            }
        } else {
            IniFile ini(file.path());
            // Case arguments are raw bytes, and IniFile takes QString, so they are decoded first.
            auto text = [](const std::string& s) { return decodeText(s).text; };
            if (refused) {
                try {
                    ini.writeString(text(arg(0)), text(arg(1)), text(arg(2)));
                    ADD_FAILURE() << "the write was not refused";
                } catch (const Error& e) {
                    EXPECT_EQ(e.what(), "Unable to write to " + file.path().toStdString());
                }
            } else {
                ini.writeString(text(arg(0)), text(arg(1)), text(arg(2)));
            }
        }
        expectFile(file, r);
        return;
    }
    if (op.name == "dump") {
        expectFile(file, r);
        return;
    }
    FAIL() << "unknown op: " << op.line;
}

void runCase(const Case& c) {
    ASSERT_TRUE(c.problem.empty()) << c.source << ": " << c.problem;
    // The optional holds the trace until runCase ends. Inside the if, SCOPED_TRACE would be gone
    // before the operations run.
    std::optional<::testing::ScopedTrace> departure;
    if (c.departs) departure.emplace(__FILE__, __LINE__, "results from departures.txt");
    ASSERT_EQ(c.ops.size(), c.results.size()) << "ops and results do not pair up";
    CaseFile file(c);
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
        const Op& op = c.ops[i];
        const Result& r = c.results[i];
        SCOPED_TRACE(op.line);
        // The result echoes its op; a mismatch means the two files went out of step.
        ASSERT_EQ(r.echo.name, op.name) << r.line;
        // Compared up to the shorter list, as an echo may state an argument the case left out,
        // such as the size 2048 of a read.
        for (std::size_t a = 0; a < op.args.size() && a < r.echo.args.size(); ++a) {
            ASSERT_EQ(r.echo.args[a].text, op.args[a].text) << r.line;
        }
        // Skipped after the echo check, so the pairing of operations and results is still tested;
        // such an operation changes nothing in file.
        if (kUnusedOps.count(op.name)) continue;  // forms of the API Memlet never calls
        runOp(op, r, file);
    }
}

// One test per case of the folder, named after the case.
class ReferenceCaseTest final : public ::testing::Test {
  public:
    explicit ReferenceCaseTest(Case c) : case_(std::move(c)) {}
    void TestBody() override { runCase(case_); }

  private:
    Case case_;
};

// The folder is read when the binary starts, not when it was built: whatever cases it holds are
// the tests that exist, each under its own name.
void registerReferenceCases() {
    // The lambda copies the case, because the list it comes from is gone once the loop ends, while
    // the tests are made later by RUN_ALL_TESTS. GoogleTest deletes each test object it asked for.
    for (const Case& c : loadReferenceCases()) {
        ::testing::RegisterTest("IniReference", c.testName.c_str(), nullptr, nullptr, __FILE__,
                                __LINE__,
                                [c]() -> ::testing::Test* { return new ReferenceCaseTest(c); });
    }
}

// The shipped cases hold no refused write; these prove the runner checks one through IniFile.
TEST(IniReferenceRunnerTest, RefusedWritesRunThroughIniFile) {
    const std::vector<std::string> cases = {
        "case ro",
        "file \"[s]\\r\\nk=v\\r\\n\"",
        "readonly",
        "read \"s\" \"k\" \"d\"",
        "write \"s\" \"k\" \"w\"",
        "end",
        "case nodir",
        "missingdir",
        "write \"s\" \"k\" \"w\"",
        "end",
    };
    // The err fields are parsed and not compared; ret, str and file are what count. The echo of
    // the read names 2048, which the case leaves out.
    const std::vector<std::string> expected = {
        "case ro",
        "  read \"s\" \"k\" \"d\" 2048 => ret=1 str=\"v\"",
        "  write \"s\" \"k\" \"w\" => ret=0 err=5 file=\"[s]\\r\\nk=v\\r\\n\"",
        "end",
        "case nodir",
        "  write \"s\" \"k\" \"w\" => ret=0 err=3 file=absent",
        "end",
    };
    auto parsed = parseCases(cases, expected, "inline", "");
    ASSERT_EQ(parsed.size(), 2u);
    for (const Case& c : parsed) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.readOnly || c.missingDir);
        runCase(c);
    }
}

TEST(IniReferenceRunnerTest, StringsAndResultsParse) {
    // Three pieces without blanks make the file string: the text up to "big=", three times y, and
    // the escapes for NUL, tab, backslash and quote. That is 5 + 4 + 3 + 4 = 16 bytes, the length
    // given below because a NUL would end the literal early.
    Result r = parseResult(
        "write \"s\" \"big\" 3*\"y\" => ret=1 file=\"[s]\\r\\nbig=\"3*\"y\"\"\\x00\\t\\\\\\\"\"");
    EXPECT_EQ(r.echo.name, "write");
    ASSERT_EQ(r.echo.args.size(), 3u);
    EXPECT_EQ(r.echo.args[2].text, "yyy");
    EXPECT_EQ(r.fields.at("ret").text, "1");
    EXPECT_EQ(r.fields.at("file").text, std::string("[s]\r\nbig=yyy\0\t\\\"", 16));
    // The 30 bytes hold an empty first line, a header with blanks and trailing text, a key with
    // blanks, an empty line between two CRs, and a line cut at its NUL, which leaves j.
    EXPECT_EQ(normalForm(std::string("\r\n [ a ] x\n k = v \r\rj\0junk=1\r\n", 30)),
              "[a]\r\nk=v\r\nj\r\n");
}

}  // namespace
}  // namespace memlet

// A run that selects no test proves nothing: a filter naming a case that the folder does not hold
// (ctest asks for the names it found at build time) fails instead of passing empty.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Has to come before RUN_ALL_TESTS, as tests registered later would not be run.
    memlet::registerReferenceCases();
    const int result = RUN_ALL_TESTS();
    // Listing runs no test by design, and ctest asks for the names that way, so it is let through.
    if (result == 0 && !GTEST_FLAG_GET(list_tests) &&
        ::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test ran: the case folder %s holds none of the selected cases\n",
                     memlet::casesFolder().string().c_str());
        return 1;
    }
    return result;
}
