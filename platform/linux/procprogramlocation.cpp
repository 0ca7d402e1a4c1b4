// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <memory>

#include "platform/programlocation.h"

namespace memlet {

class ProcProgramLocation final : public ProgramLocation {
  public:
    ProcProgramLocation() {
        // The kernel's link names the real executable, whatever symbolic link or relative path it
        // was started by.
        file_ = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        const QString folder = QFileInfo(file_).absolutePath();
        // Tests the folder itself, since creating files needs write permission there; a read-only
        // file system fails it too.
        if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
            dir_ = folder;
        } else {
            // An installed program's folder belongs to root: keep the files in the user's own.
            dir_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            QDir().mkpath(dir_);
        }
    }
    QString programFile() const override { return file_; }
    // Not always the folder of `programFile()`: for /usr/bin/memlet run by an ordinary user it is
    // the user's data folder.
    QString exeDir() const override { return dir_; }

  private:
    QString file_;
    QString dir_;
};

std::unique_ptr<ProgramLocation> makeProcProgramLocation() {
    return std::make_unique<ProcProgramLocation>();
}

}  // namespace memlet
