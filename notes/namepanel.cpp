/*
 * Builds a small raised frame over the client area, with a line edit, an action button and a
 * cancel button as its children. All the work is done in the constructor, which leaves the frame
 * hidden and the action button disabled and without a caption. The panel object and the frame are
 * both children of the client area, which deletes them.
 */
#include "notes/namepanel.h"

#include "notes/notespage.h"
#include "notes/notestate.h"
#include "ui/formcontext.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace memlet {

NamePanel::NamePanel(FormContext& context, NoteState& state, NotesPage& page, QWidget* clientArea)
    : QObject(clientArea), context_(context), state_(state), page_(page) {
    NL_Edit = new QFrame(clientArea);
    NL_Edit->setObjectName(QStringLiteral("NL_Edit"));
    NL_Edit->setFrameStyle(QFrame::Panel | QFrame::Raised);
    NL_Edit->setLineWidth(5);
    // A plain child widget paints no background of its own; without this the controls beneath
    // would show through.
    NL_Edit->setAutoFillBackground(true);
    NL_Edit->resize(222, 87);
    NL_Edit->hide();

    NewNName = new QLineEdit(NL_Edit);
    NewNName->setObjectName(QStringLiteral("NewNName"));
    NewNName->setGeometry(24, 20, 177, 21);

    NL_Dynamic = new QPushButton(NL_Edit);
    NL_Dynamic->setObjectName(QStringLiteral("NL_Dynamic"));
    NL_Dynamic->setGeometry(24, 44, 105, 21);
    NL_Dynamic->setEnabled(false);

    NL_Cancel = new QPushButton(QStringLiteral("Отмена"), NL_Edit);
    NL_Cancel->setObjectName(QStringLiteral("NL_Cancel"));
    NL_Cancel->setGeometry(136, 44, 65, 21);

    // Differs from the order of creation: the action button comes before the name field.
    QWidget::setTabOrder(NL_Dynamic, NewNName);
    QWidget::setTabOrder(NewNName, NL_Cancel);
}

}  // namespace memlet
