// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include "notes/store/notelookfile.h"
#include "settings/uiface.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace memlet {

struct FormContext;
class HistoryPanel;
class Navigation;
class NoteFinder;
class NoteLoader;
class EditorMirror;
class NotesModel;
class SortedNamesList;

// The notes tab: the sorted list of note names, the editor and the two buttons beside the list.
// A view of the notes model: the list shows its names, the editor its current note.
class NotesPage final : public QObject {
    Q_OBJECT
  public:
    NotesPage(FormContext& context, NotesModel& model, QWidget* page);

    // The editor's look: font face, size in points, background and text colour values. A size of
    // 0 or less is kept as it is; the editor then shows its smallest readable size.
    NoteLook editorLook() const { return look_; }
    void setEditorLook(const NoteLook& look);
    void setEditorFontName(const QString& name);
    void setEditorFontSize(int points);
    void setEditorBackground(ColorValue color);
    void setEditorTextColor(ColorValue color);

    void OpenSelectedNote();
    void ApplyNoteLook();
    void OpenNoteAtStart();
    void ApplyDataFolder(const QString& folderSetting);

    // Sets the enabled state of Rename and Remove and opens the list menu at `globalPos`.
    void openListMenu(QPoint globalPos);

    // The selected entry of the list, -1 for none, and its name.
    int selectedEntry() const;
    std::optional<QString> selectedName() const;
    // A selection set by the program: no note opens.
    void selectEntry(int index);
    // Where the list lies on its panel: the name panel opens below it.
    QPoint listPosition() const;
    // The hidden label that holds the current note's name.
    void showCurrentName();
    // The focus after the window shows or a panel closes: the editor when a note is current,
    // the list otherwise.
    void focusEditorOrList(bool noteCurrent);

    // For the list editing: empties the editor without counting as a change of the text, and
    // forgets how the previous note's file was read.
    void emptyEditor();
    // Editor enabled exactly when an entry is selected.
    void enableEditorForSelection();
    void setEditorEnabled(bool enabled);
    // Read-only while the current note has no file that typing could go to.
    void setEditorReadOnly(bool readOnly);
    // The list-menu button and the look button, which a floating panel locks.
    void lockWith(Navigation& navigation, QWidget* tabControl) const;

    // Ctrl+F: the find bar below the editor.
    NoteFinder& finder() { return *finder_; }
    // Another program changed the current note's file: its new text replaces the editor's,
    // with no change counted, the cursor kept where it can be.
    void reloadNoteText(const std::string& bytes);
    // Puts a big note into the editor in pieces.
    NoteLoader& noteLoader() { return *loader_; }
    EditorMirror& editorMirror() { return *mirror_; }
    // The editor menu's "История…": the current note's versions.
    HistoryPanel& historyPanel() { return *history_; }

  signals:
    // The list menu's items and the look button: the panels act on them.
    void addWanted();
    void renameWanted();
    void removeWanted(bool withFiles);
    void lookWanted();

  protected:
    // Shift+Enter in the editor is Enter: a line break, not the editor's U+2028.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls(QWidget* page);
    void buildEditorMenu();
    void buildListMenu();
    void bindHandlers();

    void applyEditorColors();
    // The user typed in the editor.
    void onTextEdited();
    // The list-menu button: the menu opens at the cursor.
    void openListMenuAtCursor();
    // Loads the current note's text file, when there is one, into the emptied editor.
    void loadNoteText();
    // With no note current the disabled editor says how to add one.
    void showPlaceholderWhenDisabled();
    // The editor menu's items reflect the field it acts on.
    void updateEditorMenu();
    bool focusOnSelectTicked() const;
    // A selected entry whose name can be no file name opens read-only, and the user is told.
    void reportNameWithoutFile();

    FormContext& context_;
    NotesModel& model_;

    // Controls; each has its designed name as its objectName.
    QWidget* panel_ = nullptr;               // NotesPanel
    QPushButton* listMenuButton_ = nullptr;  // NL_Menu
    SortedNamesList* namesList_ = nullptr;   // NotesNamesList
    QPushButton* lookButton_ = nullptr;      // N_Menu
    QLabel* currentNameLabel_ = nullptr;     // CurrName
    QPlainTextEdit* editor_ = nullptr;       // Note

    // The editor's context menu. The first five items act on whichever edit field has the focus.
    QMenu* editorMenu_ = nullptr;         // NotesMenu
    QAction* cutAction_ = nullptr;        // NMenu_Cut
    QAction* copyAction_ = nullptr;       // NMenu_Copy
    QAction* pasteAction_ = nullptr;      // NMenu_Paste
    QAction* deleteAction_ = nullptr;     // NMenu_Delete
    QAction* selectAllAction_ = nullptr;  // NMenu_SelectAll
    QAction* saveAction_ = nullptr;       // NMenu_Save
    QAction* historyAction_ = nullptr;    // NMenu_History

    // The list menu; the name panel handles its items.
    QMenu* listMenu_ = nullptr;                 // NotesListMenu
    QAction* addAction_ = nullptr;              // NLMenu_Add
    QAction* renameAction_ = nullptr;           // NLMenu_Rename
    QMenu* removeMenu_ = nullptr;               // NLMenu_Remove
    QAction* removeEntryAction_ = nullptr;      // NLMenu_RemoveEntry
    QAction* removeWithFilesAction_ = nullptr;  // N1

    // Until a note opens the editor shows the window's font in the standard window colours.
    NoteLook look_{QString::fromLatin1(UiFaceName), UiFacePoints, clWindow, clWindowText};
    // The program, not the user, is changing the editor's text: no onTextEdited.
    bool programChange_ = false;
    NoteLoader* loader_ = nullptr;
    // The editor's text for the saves.
    EditorMirror* mirror_ = nullptr;
    // The edit field the menu was opened over.
    QPointer<QWidget> menuTarget_;
    NoteFinder* finder_ = nullptr;
    HistoryPanel* history_ = nullptr;
};

}  // namespace memlet
