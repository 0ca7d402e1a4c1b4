// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

#include "notes/store/notelookfile.h"
#include "notes/view/sortednameslist.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace memlet {

class AutoSave;
struct FormContext;
class NoteFinder;
class NoteLoader;
class NoteState;
class NoteWatch;

// The notes tab: the sorted list of note names, the editor and the two buttons beside the list.
class NotesPage final : public QObject {
    Q_OBJECT
  public:
    NotesPage(FormContext& context, NoteState& state, QWidget* page);

    // Controls, under their designed names.
    QWidget* NotesPanel = nullptr;
    QPushButton* NL_Menu = nullptr;
    SortedNamesList* NotesNamesList = nullptr;
    QPushButton* N_Menu = nullptr;
    QLabel* CurrName = nullptr;
    QPlainTextEdit* Note = nullptr;

    // The editor's context menu. The first five items act on whichever edit field has the focus.
    QMenu* NotesMenu = nullptr;
    QAction* NMenu_Cut = nullptr;
    QAction* NMenu_Copy = nullptr;
    QAction* NMenu_Paste = nullptr;
    QAction* NMenu_Delete = nullptr;
    QAction* NMenu_SelectAll = nullptr;
    QAction* NMenu_Save = nullptr;

    // The list menu; the name panel handles its items.
    QMenu* NotesListMenu = nullptr;
    QAction* NLMenu_Add = nullptr;
    QAction* NLMenu_Rename = nullptr;
    QMenu* NLMenu_Remove = nullptr;
    QAction* NLMenu_RemoveEntry = nullptr;
    QAction* N1 = nullptr;

    // The editor's look: font face, size in points, background and text colour values. A size of
    // 0 or less is kept as it is; the editor then shows its smallest readable size.
    NoteLook editorLook() const { return look_; }
    void setEditorFontName(const QString& name);
    void setEditorFontSize(int points);
    void setEditorBackground(ColorValue color);
    void setEditorTextColor(ColorValue color);

    void OpenSelectedNote();
    void ApplyNoteLook();
    void OpenNoteAtStart();
    void ApplyDataFolder(const QString& folderSetting);

    // Handlers bound to the page's own controls.
    void NotesNamesListSelect();
    void NoteChange();
    void NL_MenuClick();
    // Sets the enabled state of Rename and Remove and opens the list menu at `globalPos`.
    void openListMenu(QPoint globalPos);

    // For the list editing: empties the editor without counting as a change of the text, and
    // forgets how the previous note's file was read.
    void emptyEditor();
    // Editor enabled exactly when an entry is selected.
    void enableEditorForSelection();

    // Ctrl+F: the find bar below the editor.
    NoteFinder& finder() { return *finder_; }
    // Saves the typing a short idle time after the last key.
    const AutoSave& autoSave() const { return *autoSave_; }
    // Follows the current note's file on disk.
    NoteWatch& noteWatch() { return *watch_; }
    // Another program changed the current note's file: its new text replaces the editor's,
    // with no change counted, the cursor kept where it can be.
    void reloadNoteText(const std::string& bytes);
    // Puts a big note into the editor in pieces.
    NoteLoader& noteLoader() { return *loader_; }

  protected:
    // Shift+Enter in the editor is Enter: a line break, not the editor's U+2028.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls(QWidget* page);
    void buildNotesMenu();
    void buildListMenu();
    void bindHandlers();

    void applyEditorColors();
    // The autosave's save point.
    void saveAfterTyping();
    // Reads "noteslist" into the list when it exists.
    void loadNotesList();
    // Loads the current note's text file, when there is one, into the emptied editor.
    void loadNoteText();
    // NotesMenu's items reflect the field it acts on.
    void updateNotesMenu();
    bool focusOnSelectTicked() const;
    // A selected entry whose name can be no file name opens read-only, and the user is told.
    void reportNameWithoutFile();

    FormContext& context_;
    NoteState& state_;
    // Until a note opens the editor shows the window's font in the standard window colours.
    NoteLook look_{QStringLiteral("MS Sans Serif"), 8, clWindow, clWindowText};
    // The program, not the user, is changing the editor's text: no NoteChange.
    bool programChange_ = false;
    AutoSave* autoSave_ = nullptr;
    NoteWatch* watch_ = nullptr;
    NoteLoader* loader_ = nullptr;
    // The edit field the menu was opened over.
    QPointer<QWidget> menuTarget_;
    NoteFinder* finder_ = nullptr;
};

}  // namespace memlet
