// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notefiles.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "base/atomicfile.h"
#include "base/error.h"

namespace memlet {
namespace {

[[noreturn]] void cannotCreate(const QString& path, const std::string& reason) {
    throw Error("Cannot create file \"" + path.toStdString() + "\". " + reason);
}

}  // namespace

void writeFileAtomically(const QString& path, const std::string& bytes) {
    if (auto reason = replaceFileAtomically(path, bytes)) cannotCreate(path, reason->toStdString());
}

std::optional<std::string> readFileIfExists(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || info.isDir()) return std::nullopt;
    // Opening a named pipe for reading would wait for a writer and freeze the window.
    if (isSpecialFile(path))
        throw Error("Cannot open file \"" + path.toStdString() + "\". Not a regular file");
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
