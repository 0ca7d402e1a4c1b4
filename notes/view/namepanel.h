// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <exception>

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

namespace memlet {

struct FormContext;
class NotesModel;
class NotesPage;

// The floating name panel that takes the name of a note being added or renamed, and the list
// menu's commands that edit the list: a view over the notes model's add, rename and remove.
class NamePanel final : public QObject {
    Q_OBJECT
  public:
    NamePanel(FormContext& context, NotesModel& model, NotesPage& page, QWidget* clientArea);

    static QString addCaption() { return tr("Добавить"); }
    static QString renameCaption() { return tr("Переименовать"); }

    // The list menu's items.
    void openForAdd();
    void openForRename();
    void removeEntry();
    void removeWithFiles();
    // The panel's buttons.
    void confirm();
    void cancel();

    // Where the panel lies until it first opens; it lies over the tab control.
    void moveTo(QPoint topLeft);
    void raise();

  protected:
    // Enter confirms, the characters no file name may hold are dropped as they are typed.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void openPanel(const QString& text, const QString& caption);
    void closePanel();
    // The confirm button is enabled exactly for an acceptable name; the tooltip says why not.
    void updateConfirmButton();
    // Whether the name may become an entry: not empty, a usable file name, and no entry equal.
    bool acceptable(const QString& name) const;
    // Why the name cannot be the added or renamed note's; empty when it can.
    QString why(const QString& name) const;
    // The error of opening the added note's files, if any.
    std::exception_ptr addNote(const QString& name);
    // False when there was no entry to rename.
    bool renameNote(const QString& name);
    void removeSelected(bool withFiles);

    FormContext& context_;
    NotesModel& model_;
    NotesPage& page_;
    // The entry being renamed; empty while a note is added.
    QString renamed_;

    // Controls; each has its designed name as its objectName.
    QFrame* frame_ = nullptr;               // NL_Edit
    QLineEdit* nameField_ = nullptr;        // NewNName
    QPushButton* confirmButton_ = nullptr;  // NL_Dynamic
    QPushButton* cancelButton_ = nullptr;   // NL_Cancel
};

}  // namespace memlet
