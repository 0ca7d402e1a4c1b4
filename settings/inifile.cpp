// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/inifile.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <string>

#include "base/atomicfile.h"
#include "base/error.h"
#include "base/textcodec.h"
#include "settings/initext.h"
#include "settings/intparse.h"

namespace memlet {

namespace {

constexpr std::size_t kBufferSize = 2048;

// The whole file, or nothing when it is missing or cannot be read.
std::optional<std::string> readAll(const QString& path) {
    if (isSpecialFile(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A file that is not mostly UTF-8 was written by the Windows version in its code page; a stray
// byte (in a comment, say) does not make the rest of a UTF-8 file windows-1251.
TextEncoding encodingOf(std::string_view document) { return detectEncoding(document); }

// Names and values the way the file holds them.
struct Document {
    std::string bytes;
    TextEncoding encoding = TextEncoding::Utf8;

    explicit Document(const QString& path) : bytes(readAll(path).value_or(std::string())) {
        encoding = encodingOf(bytes);
    }

    std::string encode(const QString& text) const { return encodeText(text, encoding); }

    std::optional<std::string> value(const QString& section, const QString& key) const {
        return ini::readValue(bytes, encode(section), encode(key), kBufferSize);
    }
};

QString decodeValue(std::string bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        // The buffer may have cut a character in two: drop its first bytes rather than showing
        // them as stray bytes.
        if (bytes.size() >= kBufferSize - 1) bytes.resize(bytes.size() - cutUtf8Tail(bytes));
    }
    return decodeAs(bytes, encoding);
}

[[noreturn]] void failWrite(const QString& path) {
    throw Error(QCoreApplication::translate("memlet", "Unable to write to %1")
                    .arg(QDir::toNativeSeparators(path))
                    .toStdString());
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& fallback) const {
    Document doc(path_);
    if (auto value = doc.value(section, key)) return decodeValue(*value, doc.encoding);
    // The default goes through the same trimming, unquoting and buffer as a stored value.
    TextEncoding encoding = encodingFor(fallback, doc.encoding);
    std::string bytes = ini::readString({}, {}, {}, encodeText(fallback, encoding), kBufferSize);
    return decodeValue(std::move(bytes), encoding);
}

std::int32_t IniFile::readInteger(const QString& section, const QString& key,
                                  std::int32_t fallback) const {
    auto value = Document(path_).value(section, key);
    return value ? parseIntegerOr(*value, fallback) : fallback;
}

std::optional<std::int32_t> IniFile::readStoredInteger(const QString& section,
                                                       const QString& key) const {
    auto value = Document(path_).value(section, key);
    if (!value) return std::nullopt;
    return parseInteger(*value);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    auto value = Document(path_).value(section, key);
    return value ? parseIntegerOr(*value, fallback ? 1 : 0) != 0 : fallback;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return Document(path_).value(section, key).has_value();
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    QFileInfo info(path_);
    const QByteArray nativePath = QFile::encodeName(path_);
    if (info.exists() && ::access(nativePath.constData(), W_OK) != 0) failWrite(path_);
    if (!info.dir().exists()) failWrite(path_);

    std::string document;
    if (info.exists()) {
        // Never replace a file we could not read: its other entries would be lost.
        auto bytes = readAll(path_);
        if (!bytes) failWrite(path_);
        document = std::move(*bytes);
    }

    TextEncoding encoding = document.empty() ? TextEncoding::Utf8 : encodingOf(document);
    if (encoding == TextEncoding::Cp1251 && (encodingFor(section, encoding) == TextEncoding::Utf8 ||
                                             encodingFor(key, encoding) == TextEncoding::Utf8 ||
                                             encodingFor(value, encoding) == TextEncoding::Utf8)) {
        // The code page cannot hold what the user typed. Mixing UTF-8 into a windows-1251 file
        // would make the new text unreadable, so the whole file moves to UTF-8.
        document = encodeText(decodeAs(document, TextEncoding::Cp1251), TextEncoding::Utf8);
        encoding = TextEncoding::Utf8;
    }

    std::optional<std::string> updated =
        ini::writeValue(document, encodeText(section, encoding), encodeText(key, encoding),
                        encodeText(value, encoding));
    // A value with a line break cannot be stored: written, it would read back cut short and add
    // entries of its own. The write is refused like any other that cannot be done.
    if (!updated) failWrite(path_);
    if (info.exists() && *updated == document) return;

    if (replaceFileAtomically(path_, *updated)) failWrite(path_);
}

void IniFile::writeInteger(const QString& section, const QString& key, std::int32_t value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace memlet
