// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/store/notefiles.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "base/atomicfile.h"
#include "base/error.h"

namespace memlet {
namespace {

[[noreturn]] void cannotCreate(const QString& path, const QString& reason) {
    throw Error(QCoreApplication::translate("memlet", "Cannot create file \"%1\". %2")
                    .arg(path, reason)
                    .toStdString());
}

[[noreturn]] void cannotOpen(const QString& path, const QString& reason) {
    throw Error(QCoreApplication::translate("memlet", "Cannot open file \"%1\". %2")
                    .arg(path, reason)
                    .toStdString());
}

}  // namespace

void writeFileAtomically(const QString& path, const std::string& bytes) {
    if (auto reason = replaceFileAtomically(path, bytes)) cannotCreate(path, *reason);
}

std::optional<std::string> readFileIfExists(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() || info.isDir()) return std::nullopt;
    // Opening a named pipe for reading would wait for a writer and freeze the window.
    if (isSpecialFile(path))
        cannotOpen(path, QCoreApplication::translate("memlet", "Not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) cannotOpen(path, file.errorString());
    const QByteArray data = file.readAll();
    // A text read only in part must not pass for the note's whole text.
    if (file.error() != QFileDevice::NoError) cannotOpen(path, file.errorString());
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

}  // namespace memlet
