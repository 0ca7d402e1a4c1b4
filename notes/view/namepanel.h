// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

namespace memlet {

struct FormContext;
class NoteState;
class NotesPage;

// The floating name panel that takes the name of a note being added or renamed, and the list
// menu's commands that edit the list.
class NamePanel final : public QObject {
    Q_OBJECT
  public:
    NamePanel(FormContext& context, NoteState& state, NotesPage& page, QWidget* clientArea);

    QFrame* NL_Edit = nullptr;
    QLineEdit* NewNName = nullptr;
    QPushButton* NL_Dynamic = nullptr;
    QPushButton* NL_Cancel = nullptr;

    static QString addCaption() { return QStringLiteral("Добавить"); }
    static QString renameCaption() { return QStringLiteral("Переименовать"); }

    void NLMenu_AddClick();
    void NLMenu_RenameClick();
    void NewNNameChange();
    void NL_DynamicClick();
    void NL_CancelClick();
    void NLMenu_RemoveClick();
    void N1Click();

  protected:
    // NewNNameKeyPress: Enter confirms, the eight characters no file name may hold are dropped.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void openPanel(const QString& text, const QString& caption);
    void closePanel();
    // Whether the name may become an entry: not empty, a usable file name, and no entry equal.
    bool acceptable(const QString& name) const;
    void addNote(const QString& name);
    // False when there was no entry to rename.
    bool renameNote(const QString& name);
    enum class Removal { KeepFiles, DeleteFiles };
    void removeSelected(Removal removal);

    FormContext& context_;
    NoteState& state_;
    NotesPage& page_;
};

}  // namespace memlet
