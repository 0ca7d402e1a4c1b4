/*
 * Reads and writes whole files as raw bytes and turns failures into a thrown Error with the path
 * and the reason. A write goes to a temporary file that replaces the old one only at commit, so a
 * failure before that leaves the old bytes in place. A read tells a missing file from an empty
 * one.
 */
#include "notes/notefiles.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "settings/error.h"

namespace memlet {
namespace {

std::string systemReason(int err) { return std::strerror(err); }

[[noreturn]] void cannotCreate(const QString& path, const std::string& reason) {
    throw Error("Cannot create file \"" + path.toStdString() + "\". " + reason);
}

}  // namespace

void writeFileAtomically(const QString& path, const std::string& bytes) {
    const QByteArray native = QFile::encodeName(path);
    // The rename would replace a read-only file: refuse it as a direct write would.
    if (::access(native.constData(), F_OK) == 0 && ::access(native.constData(), W_OK) != 0)
        cannotCreate(path, systemReason(errno));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) cannotCreate(path, file.errorString().toStdString());
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        // The reason is taken first, because cancelWriting puts its own error in place of the one
        // that stopped the write.
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        cannotCreate(path, reason);
    }
    // Only here does the new text take the file's place; a full disk may show itself as late as
    // this.
    if (!file.commit()) cannotCreate(path, file.errorString().toStdString());
}

std::optional<std::string> readFileIfExists(const QString& path) {
    QFileInfo info(path);
    // A missing file or a folder gives nullopt, while an existing file of 0 bytes gives an empty
    // string.
    if (!info.exists() || info.isDir()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Cannot open file \"" + path.toStdString() + "\". " +
                    file.errorString().toStdString());
    const QByteArray data = file.readAll();
    // A text read only in part must not pass for the note's whole text.
    if (file.error() != QFileDevice::NoError)
        throw Error("Cannot open file \"" + path.toStdString() + "\". " +
                    file.errorString().toStdString());
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

}  // namespace memlet
