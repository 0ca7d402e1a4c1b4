// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "notes/store/notesearch.h"

class QAction;
class QCompleter;
class QPlainTextEdit;
class QStandardItemModel;
class QWidget;

namespace memlet {

struct FormContext;
class FindBar;
class NotesModel;
class SortedNamesList;
class NoteLoader;

// What the finder needs of the notes page it lies in.
struct FinderPage {
    QWidget* panel;
    QPlainTextEdit* editor;
    SortedNamesList* list;
    // Puts the rest of a big note into the editor at once.
    NoteLoader* loader;
    // Opens the selected entry as a pick from the notes list does.
    std::function<void()> openSelectedNote;
};

// Find, from the keyboard: Ctrl+F in the editor opens the find bar below it, which finds as the
// user types in the current note (every hit highlighted, Enter and F3 from one to the next), and
// with its toggle across every note of the list, in a drop-down list of the notes with hits.
// It never changes a note: a pick from that list opens the note as a pick from the notes list.
class NoteFinder final : public QObject {
    Q_OBJECT
  public:
    NoteFinder(FormContext& context, NotesModel& model, FinderPage page, QObject* parent);

    bool isOpen() const;
    // Ctrl+F: opens the bar (or goes back to it) with the field's text selected.
    void open();
    // Escape, the close button: the editor gets its height and the focus back.
    void close();
    void findNext();
    void findPrevious();
    // Opens the note as a pick from the notes list does, then selects its first hit.
    void pickNote(const QString& name);

    // Where the phrase is in the current note.
    const QList<qsizetype>& hits();
    // The notes with hits of the latest search across the notes.
    const NotesSearchResult& notesResult() const { return notesResult_; }

  private:
    enum class Step { Next, Previous };
    QPlainTextEdit* editor() const;
    const QString& noteText();
    void onPhraseChanged();
    void onTextChanged();
    void go(Step step);
    void selectHit(qsizetype index);
    // The hit the editor's selection is, or -1.
    qsizetype currentHit();
    void updateHighlights();
    void updateStatus();
    void placeBar();
    void onScopeToggled();
    void startNotesSearch();
    void takeFoundHits(const QList<NoteMatch>& hits);
    void listFoundHits();
    // Rows for the hits of the running search beyond those listed, in place of the rows of the
    // search before.
    void appendHitRows(const QList<NoteMatch>& hits);
    void showNotesResult(const NotesSearchResult& result);
    void showHitsList();
    bool eventFilter(QObject* watched, QEvent* event) override;

    FormContext& context_;
    NotesModel& model_;
    // Each has its designed name as its objectName.
    FindBar* bar_ = nullptr;  // FindBar
    // The list of the notes with hits, under the field.
    QCompleter* hitsList_ = nullptr;         // FindHits, its popup FindHitsList
    QAction* findAction_ = nullptr;          // FindAction
    QAction* findNextAction_ = nullptr;      // FindNextAction
    QAction* findPreviousAction_ = nullptr;  // FindPreviousAction
    FinderPage page_;
    QWidget* panel_;
    QPlainTextEdit* editor_;
    SortedNamesList* list_;
    NotesSearch search_;
    QStandardItemModel* hitsModel_ = nullptr;
    NotesSearchResult notesResult_;
    bool notesSearched_ = false;
    // The running search: its phrase, the hits it reported, whether the rows are its own yet.
    QString searchPhrase_;
    QList<NoteMatch> found_;
    bool rowsFresh_ = false;
    QTimer listing_;
    // The editor's text as find sees it, kept until the editor changes.
    QString text_;
    bool textValid_ = false;
    QList<qsizetype> hits_;
    // The editor's place on the panel while the bar is closed.
    QMargins designedDistances_;
    QString hitsPhrase_;
    bool hitsValid_ = false;
    // Typing in the editor while the bar is open counts the hits again, once it pauses.
    QTimer recount_;
    QTimer repaint_;
    QTimer searching_;
};

}  // namespace memlet
