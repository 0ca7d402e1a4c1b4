#pragma once

#include "notes/notelookfile.h"

#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace memlet {

struct FormContext;
class NoteState;

// The notes tab: the sorted list of note names, the editor and the two buttons beside the list.
class NotesPage final : public QObject {
    Q_OBJECT
public:
    NotesPage(FormContext& context, NoteState& state, QWidget* page);

    // Controls, under their designed names.
    QWidget* NotesPanel = nullptr;
    QPushButton* NL_Menu = nullptr;
    QComboBox* NotesNamesList = nullptr;
    QPushButton* N_Menu = nullptr;
    QLabel* CurrName = nullptr;
    QPlainTextEdit* Note = nullptr;
    QMenu* NotesMenu = nullptr;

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

private:
    void buildControls(QWidget* page);

    void applyEditorColors();

    FormContext& context_;
    NoteState& state_;
    // Until a note opens the editor shows the window's font in the standard window colours.
    NoteLook look_{QStringLiteral("MS Sans Serif"), 8, clWindow, clWindowText};
};

}  // namespace memlet
