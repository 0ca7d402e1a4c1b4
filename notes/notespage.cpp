#include "notes/notespage.h"

#include "notes/notestate.h"
#include "notes/systemcolors.h"
#include "ui/anchors.h"
#include "ui/formcontext.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace memlet {

NotesPage::NotesPage(FormContext& context, NoteState& state, QWidget* page)
    : QObject(page), context_(context), state_(state) {
    buildControls(page);
    state_.attachEditor(Note);
}

void NotesPage::buildControls(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    NotesPanel = new QWidget(page);
    NotesPanel->setObjectName(QStringLiteral("NotesPanel"));
    NotesPanel->resize(589, 413);
    layout->addWidget(NotesPanel);

    NL_Menu = new QPushButton(QStringLiteral("Меню"), NotesPanel);
    NL_Menu->setObjectName(QStringLiteral("NL_Menu"));
    NL_Menu->setGeometry(9, 8, 49, 21);

    NotesNamesList = new QComboBox(NotesPanel);
    NotesNamesList->setObjectName(QStringLiteral("NotesNamesList"));
    NotesNamesList->setGeometry(58, 8, 247, 21);
    NotesNamesList->setEditable(false);
    NotesNamesList->setMaxVisibleItems(27);
    NotesNamesList->setContextMenuPolicy(Qt::CustomContextMenu);

    N_Menu = new QPushButton(QStringLiteral("Настройки"), NotesPanel);
    N_Menu->setObjectName(QStringLiteral("N_Menu"));
    N_Menu->setGeometry(313, 8, 72, 21);

    CurrName = new QLabel(NotesPanel);
    CurrName->setObjectName(QStringLiteral("CurrName"));
    CurrName->setGeometry(376, 13, 47, 13);
    CurrName->hide();

    Note = new QPlainTextEdit(NotesPanel);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setGeometry(8, 32, 572, 377);
    Note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Note->setTabChangesFocus(true);
    Note->setEnabled(false);
    Note->setContextMenuPolicy(Qt::CustomContextMenu);
    anchorToParent(Note, QMargins(8, 32, 9, 4));

    // Tab order as designed: the editor, the look button, the list, the list-menu button.
    QWidget::setTabOrder(Note, N_Menu);
    QWidget::setTabOrder(N_Menu, NotesNamesList);
    QWidget::setTabOrder(NotesNamesList, NL_Menu);

    NotesMenu = new QMenu(Note);
    NotesMenu->setObjectName(QStringLiteral("NotesMenu"));
}

void NotesPage::setEditorFontName(const QString& name) {
    look_.fontName = name;
    QFont font = Note->font();
    font.setFamily(name);
    Note->setFont(font);
}

void NotesPage::setEditorFontSize(int points) {
    look_.fontSize = points;
    QFont font = Note->font();
    // Qt takes no size of 0 or less; the value is kept in the look all the same.
    font.setPointSize(points > 0 ? points : 1);
    Note->setFont(font);
}

void NotesPage::setEditorBackground(ColorValue color) {
    look_.background = color;
    applyEditorColors();
}

void NotesPage::setEditorTextColor(ColorValue color) {
    look_.text = color;
    applyEditorColors();
}

void NotesPage::applyEditorColors() {
    const QPalette standard = QApplication::palette(Note);
    QPalette p = Note->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base,
                   toQColor(look_.background, standard, standard.color(group, QPalette::Base)));
        p.setColor(group, QPalette::Text,
                   toQColor(look_.text, standard, standard.color(group, QPalette::Text)));
    }
    Note->setPalette(p);
}

void NotesPage::OpenSelectedNote() {}
void NotesPage::ApplyNoteLook() {}
void NotesPage::OpenNoteAtStart() {}
void NotesPage::ApplyDataFolder(const QString&) {}

}  // namespace memlet
