// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/lookpanel.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "notes/model/notesmodel.h"
#include "notes/view/colorpopup.h"
#include "notes/view/fontlistbox.h"
#include "notes/view/notespage.h"
#include "notes/view/sizespinbox.h"
#include "uikit/captionfit.h"
#include "uikit/errorreporter.h"
#include "uikit/floatingpanel.h"
#include "uikit/formcontext.h"
#include "uikit/guardedconnect.h"
#include "uikit/navigation.h"
#include "uikit/paneldrag.h"

namespace memlet {

// Lets the user change the look of the current note and see it on the editor at once. The first
// open builds the controls and binds them; every open takes a snapshot of the editor's look. The
// preview handlers then write straight to the page, which thus holds the look being chosen. apply
// passes that look to the model, cancel puts the snapshot back. open locks navigation, and apply
// and cancel both unlock it.
LookPanel::LookPanel(FormContext& context, NotesModel& model, NotesPage& page, QWidget* clientArea)
    : QObject(clientArea), context_(context), model_(model), page_(page), clientArea_(clientArea) {
    connectGuarded(context_.errors, &page_, &NotesPage::lookWanted, this, [this] { open(); });
}

void LookPanel::build() {
    // A second run would create another set of controls under the same names and lose the pointers
    // to the first.
    if (built()) return;
    buildControls();
    bindHandlers();
}

void LookPanel::buildControls() {
    frame_ = new QFrame(clientArea_);
    frame_->setObjectName(QStringLiteral("SettPanel"));
    frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame_->setLineWidth(5);
    frame_->setAutoFillBackground(true);
    frame_->resize(205, 281);
    frame_->hide();

    fontList_ = new FontListBox(frame_);
    fontList_->setObjectName(QStringLiteral("FontSel"));
    fontList_->setGeometry(16, 16, 185, 193);

    sizeLabel_ = new QLabel(tr("Размер шрифта"), frame_);
    sizeLabel_->setObjectName(QStringLiteral("Label5"));
    sizeLabel_->setGeometry(16, 213, 81, 13);
    sizeLabel_->setWordWrap(true);
    // The designed 81 x 13 holds one line of the designed face; where the face that stands in
    // for it is wider, the caption would wrap into a second line that the height cuts off.
    fitCaption(*sizeLabel_);

    sizeBox_ = new SizeSpinBox(frame_);
    sizeBox_->setObjectName(QStringLiteral("SelFontSize"));
    sizeBox_->setGeometry(104, 210, 81, 21);
    // Set before bindHandlers runs, so this starting value previews nothing on the editor.
    sizeBox_->setValue(12);

    // The four buttons differ in name, caption and position; size and caption fitting are shared
    // here.
    auto button = [this](const char* name, const QString& caption, int x, int y) {
        auto* b = new QPushButton(caption, frame_);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, 81, 17);
        fitCaption(*b);
        return b;
    };
    backgroundButton_ = button("bBkColor", tr("Цвет фона"), 16, 232);
    textColorButton_ = button("bFontColor", tr("Цвет шрифта"), 104, 232);
    okButton_ = button("bSettApply", tr("Ok"), 16, 253);
    cancelButton_ = button("bSettCancel", tr("Отмена"), 104, 253);

    colorMenu_ = new ColorPopup(clientArea_->window());
}

void LookPanel::bindHandlers() {
    ErrorReporter& errors = context_.errors;
    // This signal carries an argument the handler needs, so the guard is called by hand inside the
    // slot, as for the size below.
    connect(fontList_, &QListWidget::currentRowChanged, this,
            [this](int row) { context_.errors.guard([&] { previewFont(row); }); });
    connect(sizeBox_, &SizeSpinBox::sizeTextChanged, this,
            [this](const QString& text) { context_.errors.guard([&] { previewSize(text); }); });
    connectGuarded(errors, backgroundButton_, &QPushButton::clicked, this,
                   [this] { pickBackground(); });
    connectGuarded(errors, textColorButton_, &QPushButton::clicked, this,
                   [this] { pickTextColor(); });
    connectGuarded(errors, colorMenu_, &ColorPopup::picked, this, [this] { previewColor(); });
    connectGuarded(errors, okButton_, &QPushButton::clicked, this, [this] { apply(); });
    connectGuarded(errors, cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });

    // SettPanelMouseDown: the panel's body and its label both drag the panel.
    BeginPanelDrag(frame_, frame_);
    BeginPanelDrag(frame_, sizeLabel_);
    // The reference leads to the context's own reporter, not to a local object, so it still holds
    // after this method returns; the context must outlive the panel.
    cancelOnEscape(frame_, [this, &errors] { errors.guard([this] { cancel(); }); });
}

void LookPanel::open() {
    build();
    context_.navigation.LockNavigation();
    // Taken before any control can preview, otherwise cancel would bring back a look already
    // changed.
    lookAtOpen_ = page_.editorLook();
    fontList_->fill(FontListBox::installedFaces());
    // A fixed place at each opening: where the user dragged the panel last time is not kept.
    frame_->move(220, 57);
    frame_->show();
    frame_->raise();
    // The editor's own face is shown as chosen, but choosing it is no change to preview.
    for (int row = 0; row < fontList_->count(); ++row) {
        QListWidgetItem* item = fontList_->item(row);
        // The match is exact. If the editor's face is not in the list, no row becomes current and
        // the editor keeps its font.
        if (item->text() != lookAtOpen_.fontName) continue;
        // Without the blocker, making the row current would run previewFont. It ends with this
        // pass of the loop, so later choices by the user are previewed.
        const QSignalBlocker blocker(fontList_);
        fontList_->setCurrentRow(row);
        fontList_->scrollToItem(item);
        break;
    }
    sizeBox_->setValue(lookAtOpen_.fontSize);
    fontList_->setFocus();
}

void LookPanel::previewFont(int row) {
    // The row is -1 when no row is current, and there is then no item to read.
    if (row < 0) return;
    page_.setEditorFontName(fontList_->item(row)->text());
}

void LookPanel::previewSize(const QString& text) {
    // The preview takes the text of the box, so it follows the typing.
    page_.setEditorFontSize(SizeSpinBox::valueOf(text));
}

void LookPanel::pickBackground() {
    // One colour menu serves both buttons. The target is set before it opens, because previewColor
    // has nothing else to tell which colour was picked.
    colorTarget_ = ColorTarget::Background;
    // The menu starts from the colour the editor shows now, which may be a preview, not the one in
    // the snapshot.
    colorMenu_->setCurrentColor(page_.editorLook().background);
    openColorMenu();
}

void LookPanel::pickTextColor() {
    colorTarget_ = ColorTarget::Text;
    colorMenu_->setCurrentColor(page_.editorLook().text);
    openColorMenu();
}

void LookPanel::openColorMenu() { colorMenu_->popup(QCursor::pos()); }

void LookPanel::previewColor() {
    if (colorTarget_ == ColorTarget::Background)
        page_.setEditorBackground(colorMenu_->CurrentColor());
    else
        page_.setEditorTextColor(colorMenu_->CurrentColor());
}

void LookPanel::apply() {
    hideFloatingPanel(frame_);
    // What is saved is read back from the page, so it is the look the user sees, not one collected
    // from the controls.
    model_.writeLook(page_.editorLook());
    context_.navigation.UnlockNavigation();
    context_.FocusAfterShow();
}

void LookPanel::cancel() {
    // The whole look is set back in one call, however many previews came before.
    page_.setEditorLook(lookAtOpen_);
    hideFloatingPanel(frame_);
    context_.navigation.UnlockNavigation();
    context_.FocusAfterShow();
}

void LookPanel::raise() {
    // Before the first build there is no frame to raise.
    if (built()) frame_->raise();
}

void LookPanel::hidePanel() {
    if (!built()) return;
    // The colour menu was created on the window, not on the frame, so hiding the frame would leave
    // it open.
    colorMenu_->hide();
    hideFloatingPanel(frame_);
}

}  // namespace memlet
