// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "notes/store/notelookfile.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;

namespace memlet {

struct FormContext;
class ColorPopup;
class FontListBox;
class NoteState;
class NotesPage;
class SizeSpinBox;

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
    ColorPopup* ColorMenu = nullptr;

    // The editor's look when the panel last opened; Cancel puts it back.
    NoteLook SavedLook;
    // Which editor colour the colour menu sets: the background (true) or the text (false).
    bool ColorTarget = false;

    // The hide of the window closes the panel without Ok or Cancel; the caller unlocks.
    void hidePanel();

    // Handlers, bound in the constructor; each runs through the error guard.
    void N_MenuClick();
    void FontSelClick(int row);
    void SelFontSizeChange(const QString& text);
    void bBkColorClick();
    void bFontColorClick();
    void ColorMenuClick();
    void bSettApplyClick();
    void bSettCancelClick();

  private:
    void buildControls(QWidget* clientArea);
    void bindHandlers();
    void openColorMenu();

    FormContext& context_;
    NoteState& state_;
    NotesPage& page_;
    FontListBox* fontList_ = nullptr;
    SizeSpinBox* sizeBox_ = nullptr;
};

}  // namespace memlet
