// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "notes/store/notelookfile.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace memlet {

struct FormContext;
class ColorPopup;
class FontListBox;
class NotesModel;
class NotesPage;
class SizeSpinBox;

// The floating look panel: the current note's font, size and colours, previewed live on the
// editor; Ok writes them to the note's look file through the notes model. Its controls are
// built when it first opens: the start does not wait for them.
class LookPanel final : public QObject {
    Q_OBJECT
  public:
    LookPanel(FormContext& context, NotesModel& model, NotesPage& page, QWidget* clientArea);

    // Builds the controls, hidden, unless they are built: the first opening does, and so does
    // whoever looks for a control by its name before.
    void build();
    bool built() const { return frame_ != nullptr; }

    // The editor's look when the panel last opened; Cancel puts it back.
    const NoteLook& lookAtOpen() const { return lookAtOpen_; }

    // The hide of the window closes the panel without Ok or Cancel; the caller unlocks.
    void hidePanel();
    void raise();

    // Handlers, bound in the constructor; each runs through the error guard.
    void open();
    void previewFont(int row);
    void previewSize(const QString& text);
    void pickBackground();
    void pickTextColor();
    void previewColor();
    void apply();
    void cancel();

  private:
    void buildControls();
    void bindHandlers();
    void openColorMenu();

    FormContext& context_;
    NotesModel& model_;
    NotesPage& page_;
    QWidget* clientArea_;

    // Controls; each has its designed name as its objectName.
    QFrame* frame_ = nullptr;                  // SettPanel
    FontListBox* fontList_ = nullptr;          // FontSel
    QLabel* sizeLabel_ = nullptr;              // Label5
    SizeSpinBox* sizeBox_ = nullptr;           // SelFontSize
    QPushButton* backgroundButton_ = nullptr;  // bBkColor
    QPushButton* textColorButton_ = nullptr;   // bFontColor
    QPushButton* okButton_ = nullptr;          // bSettApply
    QPushButton* cancelButton_ = nullptr;      // bSettCancel
    ColorPopup* colorMenu_ = nullptr;          // ColorMenu

    NoteLook lookAtOpen_;
    // Which editor colour the colour menu sets.
    enum class ColorTarget { Background, Text };
    ColorTarget colorTarget_ = ColorTarget::Text;
};

}  // namespace memlet
