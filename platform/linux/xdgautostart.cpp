// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>

#include "platform/autostart.h"
#include "platform/desktopentry.h"

namespace memlet {

// $XDG_CONFIG_HOME/autostart/<name>.desktop, which every XDG desktop starts at logon.
class XdgAutostart final : public Autostart {
  public:
    explicit XdgAutostart(QString name) : name_(std::move(name)) {}

    bool exists() const override { return QFile::exists(entryPath()); }

    // Empty when the entry is missing or cannot be opened; otherwise entryProgram picks the
    // program out of the whole text.
    QString program() const override {
        QFile file(entryPath());
        if (!file.open(QIODevice::ReadOnly)) return QString();
        return entryProgram(QString::fromUtf8(file.readAll()));
    }

    void registerProgram(const QString& programPath) override {
        // QSaveFile creates no folders, so without this the open fails where no autostart folder
        // exists yet.
        QDir().mkpath(folder());
        // The text goes to a temporary file that replaces the entry only at commit(), so a write
        // that fails leaves the old entry whole.
        QSaveFile file(entryPath());
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(autostartEntry(programPath).toUtf8());
        file.commit();
    }

    // With no entry there this changes nothing, so a repeated call does no harm.
    void remove() override { QFile::remove(entryPath()); }

  private:
    QString folder() const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/autostart");
    }
    // A name of "notes" gives autostart/notes.desktop under the configuration folder.
    QString entryPath() const {
        return folder() + QLatin1Char('/') + name_ + QStringLiteral(".desktop");
    }

    QString name_;
};

std::unique_ptr<Autostart> makeXdgAutostart(const QString& name) {
    return std::make_unique<XdgAutostart>(name);
}

}  // namespace memlet
