/*
 * Builds a raised settings frame with a font list, a size box and four buttons, and hides it on
 * request. The frame is a child of the client area and the controls are children of the frame, so
 * they show, hide and are deleted together with it.
 */
#include "notes/lookpanel.h"

#include "notes/notespage.h"
#include "notes/notestate.h"
#include "ui/formcontext.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace memlet {

LookPanel::LookPanel(FormContext& context, NoteState& state, NotesPage& page, QWidget* clientArea)
    : QObject(clientArea), context_(context), state_(state), page_(page) {
    SettPanel = new QFrame(clientArea);
    SettPanel->setObjectName(QStringLiteral("SettPanel"));
    SettPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SettPanel->setLineWidth(5);
    SettPanel->setAutoFillBackground(true);
    SettPanel->resize(205, 281);
    // Without this the frame would appear together with the client area.
    SettPanel->hide();

    FontSel = new QListWidget(SettPanel);
    FontSel->setObjectName(QStringLiteral("FontSel"));
    FontSel->setGeometry(16, 16, 185, 193);

    Label5 = new QLabel(QStringLiteral("Размер шрифта"), SettPanel);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(16, 213, 81, 13);
    Label5->setWordWrap(true);

    SelFontSize = new QSpinBox(SettPanel);
    SelFontSize->setObjectName(QStringLiteral("SelFontSize"));
    SelFontSize->setGeometry(104, 210, 81, 21);
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int.
    SelFontSize->setRange(-2147483647 - 1, 2147483647);
    SelFontSize->setValue(12);

    // Gives the four buttons one size and parent; only name, caption and position differ.
    auto button = [this](const char* name, const QString& caption, int x, int y) {
        auto* b = new QPushButton(caption, SettPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, 81, 17);
        return b;
    };
    bBkColor = button("bBkColor", QStringLiteral("Цвет фона"), 16, 232);
    bFontColor = button("bFontColor", QStringLiteral("Цвет шрифта"), 104, 232);
    bSettApply = button("bSettApply", QStringLiteral("Ok"), 16, 253);
    bSettCancel = button("bSettCancel", QStringLiteral("Отмена"), 104, 253);
}

// The controls keep their values while hidden.
void LookPanel::hidePanel() { SettPanel->hide(); }

}  // namespace memlet
