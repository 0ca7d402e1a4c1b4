// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "notes/store/notehistory.h"

namespace memlet {

// Keeps the notes' histories on a thread of its own, one job after the other in the order they
// were given, so that the window never waits on the many files a history is, and a listing
// sees every version kept before it was asked for. A job that fails is told through `failed`,
// on the owner's thread; the note's own files never depend on it.
class HistoryKeeper final : public QObject {
    Q_OBJECT
  public:
    explicit HistoryKeeper(QObject* parent = nullptr);
    ~HistoryKeeper() override;

    // The time a version is kept at, ms since the epoch; the system clock unless a test sets one.
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    std::int64_t now() const;

    // Keeps `bytes` as the newest version in `folder`, then thins the history.
    void keep(const QString& folder, std::string bytes);
    void move(const QString& fromFolder, const QString& toFolder);
    void trash(const QString& folder);

    struct Read {
        std::optional<std::string> bytes;
        QString error;
    };
    QFuture<std::vector<NoteVersion>> list(const QString& folder);
    QFuture<Read> read(const QString& path);

    // Until every job given so far is done.
    void waitForDone();

  signals:
    void failed(const QString& reason);
    // A version was written: the failures told so far are over.
    void kept();

  private:
    std::function<std::int64_t()> clock_;
    QThreadPool pool_;
};

}  // namespace memlet
