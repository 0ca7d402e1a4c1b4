#pragma once

#include <QObject>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;

namespace memlet {

struct FormContext;
class NoteState;
class NotesPage;

// The floating look panel: the current note's font, size and colours, previewed live.
class LookPanel final : public QObject {
    Q_OBJECT
public:
    LookPanel(FormContext& context, NoteState& state, NotesPage& page, QWidget* clientArea);

    QFrame* SettPanel = nullptr;
    QListWidget* FontSel = nullptr;
    QLabel* Label5 = nullptr;
    QSpinBox* SelFontSize = nullptr;
    QPushButton* bBkColor = nullptr;
    QPushButton* bFontColor = nullptr;
    QPushButton* bSettApply = nullptr;
    QPushButton* bSettCancel = nullptr;

    // The hide of the window closes the panel without Ok or Cancel.
    void hidePanel();

private:
    FormContext& context_;
    NoteState& state_;
    NotesPage& page_;
};

}  // namespace memlet
