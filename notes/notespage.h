#pragma once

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

    void OpenSelectedNote();
    void ApplyNoteLook();
    void OpenNoteAtStart();
    void ApplyDataFolder(const QString& folderSetting);

private:
    void buildControls(QWidget* page);

    FormContext& context_;
    NoteState& state_;
};

}  // namespace memlet
