// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/namesorder.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/textcodec.h"

namespace memlet {
namespace {

// One name to sort: its key's first eight bytes as a big-endian number (zero-padded: a key
// holds no zero byte, so a shorter key that begins another sorts first, as it should), where
// the rest of the key lies in the buffer, and the name's position.
struct Entry {
    std::uint64_t head;
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t index;
};

std::uint64_t headOf(const unsigned char* key, std::size_t length) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i) head = (head << 8) | (i < length ? key[i] : 0u);
    return head;
}

// The name folded into `out`, one unit for one, when it can be done without a QString.
bool foldInto(QStringView name, std::u16string& out) {
    out.resize(static_cast<std::size_t>(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < 0x80) {
            out[static_cast<std::size_t>(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
        } else if (foldsOneForOne(c)) {
            out[static_cast<std::size_t>(i)] =
                static_cast<char16_t>(QChar::toCaseFolded(char32_t(c)));
        } else {
            return false;
        }
    }
    return true;
}

// UTF-8 of text that holds no surrogate, as QString::toUtf8 writes it.
void appendUtf8(std::string& out, const std::u16string& text) {
    for (const char16_t c : text) memlet::appendUtf8(out, c);
}

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// Set up as QCollator sets up its ICU collator for a locale with letter case ignored.
Collator openCollator(const QLocale& locale) {
    const QByteArray name = locale.bcp47Name().replace(u'-', u'_').toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(name.constData(), &status));
    if (U_FAILURE(status)) return nullptr;
    const std::pair<UColAttribute, UColAttributeValue> attributes[] = {
        {UCOL_NORMALIZATION_MODE, UCOL_ON},
        {UCOL_STRENGTH, UCOL_SECONDARY},
        {UCOL_NUMERIC_COLLATION, UCOL_OFF},
        {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE},
    };
    for (const auto& [attribute, value] : attributes) {
        status = U_ZERO_ERROR;
        ucol_setAttribute(collator.get(), attribute, value, &status);
    }
    return collator;
}

// Appends each name's key to one buffer.
class KeyBuilder {
  public:
    explicit KeyBuilder(const QLocale& locale)
        : plain_(locale.language() == QLocale::C),
          collator_(plain_ ? nullptr : openCollator(locale)) {}

    // The key of `name`, appended; returns its length.
    std::uint32_t append(const QString& name) {
        const std::size_t start = keys_.size();
        if (foldInto(name, folded_)) {
            // Most names: folded without a QString of their own.
            if (plain_) {
                appendUtf8(keys_, folded_);
            } else {
                appendCollated(folded_.data(), folded_.size());
            }
        } else {
            const QString folded = name.toCaseFolded();
            if (plain_) {
                const QByteArray utf8 = folded.toUtf8();
                keys_.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            } else {
                appendCollated(reinterpret_cast<const char16_t*>(folded.utf16()),
                               static_cast<std::size_t>(folded.size()));
            }
        }
        return static_cast<std::uint32_t>(keys_.size() - start);
    }

    const unsigned char* data() const {
        return reinterpret_cast<const unsigned char*>(keys_.data());
    }
    std::size_t size() const { return keys_.size(); }
    void reserve(std::size_t n) { keys_.reserve(n); }

  private:
    void appendCollated(const char16_t* text, std::size_t length) {
        // A locale ICU cannot open gives every name the empty key, as QCollator does.
        if (!collator_) return;
        const std::size_t start = keys_.size();
        std::size_t room = 16 + length + (length >> 2);
        for (;;) {
            keys_.resize(start + room);
            const int needed = ucol_getSortKey(
                collator_.get(), reinterpret_cast<const UChar*>(text), static_cast<int32_t>(length),
                reinterpret_cast<uint8_t*>(keys_.data() + start), static_cast<int32_t>(room));
            if (needed <= static_cast<int>(room)) {
                // The terminating zero is no part of the key.
                keys_.resize(start + static_cast<std::size_t>(std::max(needed - 1, 0)));
                return;
            }
            room = static_cast<std::size_t>(needed);
        }
    }

    bool plain_;
    Collator collator_;
    std::u16string folded_;
    std::string keys_;
};

}  // namespace

bool foldsOneForOne(char16_t c) {
    // The units whose full folding is more than one unit (CaseFolding.txt, status F), by
    // block; the blocks of Latin Extended Additional and Greek Extended hold many, and are
    // left to QString whole.
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c >= 0x1E00 && c <= 0x1FFF) return false;
    if ((c >= 0xFB00 && c <= 0xFB06) || (c >= 0xFB13 && c <= 0xFB17)) return false;
    switch (c) {
        case 0x00DF:
        case 0x0130:
        case 0x0149:
        case 0x01F0:
        case 0x0390:
        case 0x03B0:
        case 0x0587:
            return false;
        default:
            return true;
    }
}

std::vector<qsizetype> namesOrder(const QStringList& names, const QLocale& locale) {
    KeyBuilder keys(locale);
    keys.reserve(static_cast<std::size_t>(names.size()) * 32);
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto offset = static_cast<std::uint32_t>(keys.size());
        const std::uint32_t length = keys.append(names.at(i));
        entries.push_back({0, offset, length, static_cast<std::uint32_t>(i)});
    }
    // The buffer has stopped moving: now the heads can be read from it.
    const unsigned char* base = keys.data();
    for (Entry& e : entries) e.head = headOf(base + e.offset, e.length);

    std::sort(entries.begin(), entries.end(), [base](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        // Equal heads: both keys are shorter than nine bytes and equal, or both go on.
        if (a.length > 8 && b.length > 8) {
            const std::uint32_t common = std::min(a.length, b.length) - 8;
            if (const int c = std::memcmp(base + a.offset + 8, base + b.offset + 8, common))
                return c < 0;
        }
        if (a.length != b.length) return a.length < b.length;
        // Equal names keep their order.
        return a.index < b.index;
    });

    std::vector<qsizetype> order;
    order.reserve(entries.size());
    for (const Entry& e : entries) order.push_back(e.index);
    return order;
}

}  // namespace memlet
