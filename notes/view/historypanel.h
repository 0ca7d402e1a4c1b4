// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <vector>

#include "notes/model/historykeeper.h"
#include "notes/store/notehistory.h"

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace memlet {

struct FormContext;
class NotesModel;

// The floating history panel of the current note: its versions, newest first, with date, time
// and size; the selected one read-only beside them, the lines that differ from the editor's
// text marked. Restore puts the version into the editor as one edit that Ctrl+Z undoes.
class HistoryPanel final : public QObject {
    Q_OBJECT
  public:
    // `editor` is the notes editor: the panel lies over it, above the tab control the open panel
    // locks, and restores into it.
    HistoryPanel(FormContext& context, NotesModel& model, QPlainTextEdit* editor);

    static QString restoreCaption() { return tr("Восстановить"); }

    void open();
    void restore();
    void close();
    bool isOpen() const;
    // The versions listed, once the listing is in.
    const std::vector<NoteVersion>& versions() const { return versions_; }

  signals:
    // The list is drawn, the selected version shown.
    void listed();
    void shown();

  protected:
    // Enter in the list restores; the window's hide closes the panel.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void onListed();
    void showSelected();
    void onRead();
    QWidget* host() const;

    FormContext& context_;
    NotesModel& model_;
    QPlainTextEdit* editor_;

    QFrame* frame_ = nullptr;               // HistoryPanel
    QLabel* title_ = nullptr;               // HistoryTitle
    QListWidget* list_ = nullptr;           // HistoryList
    QPlainTextEdit* view_ = nullptr;        // HistoryText
    QPushButton* restoreButton_ = nullptr;  // HistoryRestore
    QPushButton* closeButton_ = nullptr;    // HistoryClose

    // The note the panel was opened for: a restore goes to no other.
    QString note_;
    std::vector<NoteVersion> versions_;
    QFutureWatcher<std::vector<NoteVersion>> listing_;
    QFutureWatcher<HistoryKeeper::Read> reading_;
    // The text of the version shown, as the editor would hold it.
    QString shownText_;
    bool shownValid_ = false;
};

}  // namespace memlet
