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

// The floating name panel that takes the name of a note being added or renamed.
class NamePanel final : public QObject {
    Q_OBJECT
public:
    NamePanel(FormContext& context, NoteState& state, NotesPage& page, QWidget* clientArea);

    QFrame* NL_Edit = nullptr;
    QLineEdit* NewNName = nullptr;
    QPushButton* NL_Dynamic = nullptr;
    QPushButton* NL_Cancel = nullptr;

private:
    FormContext& context_;
    NoteState& state_;
    NotesPage& page_;
};

}  // namespace memlet
