// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/lookpanel.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "form/captionfit.h"
#include "form/errorreporter.h"
#include "form/floatingpanel.h"
#include "form/formcontext.h"
#include "form/navigation.h"
#include "form/paneldrag.h"
#include "notes/model/notestate.h"
#include "notes/store/colorstring.h"
#include "notes/view/colorpopup.h"
#include "notes/view/fontlistbox.h"
#include "notes/view/notespage.h"
#include "notes/view/sizespinbox.h"
#include "settings/inifile.h"

namespace memlet {

LookPanel::LookPanel(FormContext& context, NoteState& state, NotesPage& page, QWidget* clientArea)
    : QObject(clientArea), context_(context), state_(state), page_(page) {
    buildControls(clientArea);
    bindHandlers();
}

void LookPanel::buildControls(QWidget* clientArea) {
    SettPanel = new QFrame(clientArea);
    SettPanel->setObjectName(QStringLiteral("SettPanel"));
    SettPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SettPanel->setLineWidth(5);
    SettPanel->setAutoFillBackground(true);
    SettPanel->resize(205, 281);
    SettPanel->hide();

    fontList_ = new FontListBox(SettPanel);
    FontSel = fontList_;
    FontSel->setObjectName(QStringLiteral("FontSel"));
    FontSel->setGeometry(16, 16, 185, 193);

    Label5 = new QLabel(QStringLiteral("Размер шрифта"), SettPanel);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(16, 213, 81, 13);
    Label5->setWordWrap(true);
    // The designed 81 x 13 holds one line of the designed face; where the face that stands in
    // for it is wider, the caption would wrap into a second line that the height cuts off.
    fitCaption(*Label5);

    sizeBox_ = new SizeSpinBox(SettPanel);
    SelFontSize = sizeBox_;
    SelFontSize->setObjectName(QStringLiteral("SelFontSize"));
    SelFontSize->setGeometry(104, 210, 81, 21);
    SelFontSize->setValue(12);

    auto button = [this](const char* name, const QString& caption, int x, int y) {
        auto* b = new QPushButton(caption, SettPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, 81, 17);
        fitCaption(*b);
        return b;
    };
    bBkColor = button("bBkColor", QStringLiteral("Цвет фона"), 16, 232);
    bFontColor = button("bFontColor", QStringLiteral("Цвет шрифта"), 104, 232);
    bSettApply = button("bSettApply", QStringLiteral("Ok"), 16, 253);
    bSettCancel = button("bSettCancel", QStringLiteral("Отмена"), 104, 253);

    ColorMenu = new ColorPopup(clientArea->window());
}

void LookPanel::bindHandlers() {
    auto guarded = [this](auto handler) {
        return [this, handler] { context_.errors.guard(handler); };
    };
    connect(page_.N_Menu, &QPushButton::clicked, this, guarded([this] { N_MenuClick(); }));
    connect(FontSel, &QListWidget::currentRowChanged, this,
            [this](int row) { context_.errors.guard([&] { FontSelClick(row); }); });
    connect(sizeBox_, &SizeSpinBox::sizeTextChanged, this, [this](const QString& text) {
        context_.errors.guard([&] { SelFontSizeChange(text); });
    });
    connect(bBkColor, &QPushButton::clicked, this, guarded([this] { bBkColorClick(); }));
    connect(bFontColor, &QPushButton::clicked, this, guarded([this] { bFontColorClick(); }));
    connect(ColorMenu, &ColorPopup::picked, this, guarded([this] { ColorMenuClick(); }));
    connect(bSettApply, &QPushButton::clicked, this, guarded([this] { bSettApplyClick(); }));
    connect(bSettCancel, &QPushButton::clicked, this, guarded([this] { bSettCancelClick(); }));

    // SettPanelMouseDown: the panel's body and its label both drag the panel.
    BeginPanelDrag(SettPanel, SettPanel);
    BeginPanelDrag(SettPanel, Label5);
    cancelOnEscape(SettPanel, guarded([this] { bSettCancelClick(); }));
}

void LookPanel::N_MenuClick() {
    context_.navigation.LockNavigation();
    SavedLook = page_.editorLook();
    fontList_->fill(FontListBox::installedFaces());
    SettPanel->move(220, 57);
    SettPanel->show();
    SettPanel->raise();
    // The editor's own face is shown as chosen, but choosing it is no change to preview.
    for (int row = 0; row < FontSel->count(); ++row) {
        QListWidgetItem* item = FontSel->item(row);
        if (item->text() != SavedLook.fontName) continue;
        const QSignalBlocker blocker(FontSel);
        FontSel->setCurrentRow(row);
        FontSel->scrollToItem(item);
        break;
    }
    SelFontSize->setValue(SavedLook.fontSize);
    FontSel->setFocus();
}

void LookPanel::FontSelClick(int row) {
    if (row < 0) return;
    page_.setEditorFontName(FontSel->item(row)->text());
}

void LookPanel::SelFontSizeChange(const QString& text) {
    page_.setEditorFontSize(SizeSpinBox::valueOf(text));
}

void LookPanel::bBkColorClick() {
    ColorTarget = true;
    ColorMenu->setCurrentColor(page_.editorLook().background);
    openColorMenu();
}

void LookPanel::bFontColorClick() {
    ColorTarget = false;
    ColorMenu->setCurrentColor(page_.editorLook().text);
    openColorMenu();
}

void LookPanel::openColorMenu() { ColorMenu->popup(QCursor::pos()); }

void LookPanel::ColorMenuClick() {
    if (ColorTarget)
        page_.setEditorBackground(ColorMenu->CurrentColor());
    else
        page_.setEditorTextColor(ColorMenu->CurrentColor());
}

void LookPanel::bSettApplyClick() {
    hideFloatingPanel(SettPanel);
    // With no current note there is no look file: the look stays on the editor unsaved.
    const QString path = state_.CurrentNote.LookPath;
    if (!path.isEmpty()) {
        const NoteLook look = page_.editorLook();
        const QString section = QStringLiteral("Options");
        IniFile file(path);
        file.writeString(section, QStringLiteral("FontName"), look.fontName);
        file.writeInteger(section, QStringLiteral("FontSize"), look.fontSize);
        file.writeString(section, QStringLiteral("BkColor"),
                         QString::fromStdString(ColorToString(look.background)));
        file.writeString(section, QStringLiteral("FontColor"),
                         QString::fromStdString(ColorToString(look.text)));
    }
    context_.navigation.UnlockNavigation();
    context_.FocusAfterShow();
}

void LookPanel::bSettCancelClick() {
    page_.setEditorFontName(SavedLook.fontName);
    page_.setEditorFontSize(SavedLook.fontSize);
    page_.setEditorBackground(SavedLook.background);
    page_.setEditorTextColor(SavedLook.text);
    hideFloatingPanel(SettPanel);
    context_.navigation.UnlockNavigation();
    context_.FocusAfterShow();
}

void LookPanel::hidePanel() {
    ColorMenu->hide();
    hideFloatingPanel(SettPanel);
}

}  // namespace memlet
