// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/historypanel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "notes/model/notesmodel.h"
#include "notes/store/linediff.h"
#include "notes/store/notetextformat.h"
#include "notes/view/editortext.h"
#include "uikit/errorreporter.h"
#include "uikit/floatingpanel.h"
#include "uikit/formcontext.h"
#include "uikit/guardedconnect.h"
#include "uikit/navigation.h"
#include "uikit/paneldrag.h"

namespace memlet {
namespace {

// In the interface's language, whatever the system's locale: Qt's own size words would follow
// the locale and its translations, which the program does not load.
QString sizeCaption(qint64 bytes) {
    const QLocale russian(QLocale::Russian);
    // 1023 bytes are shown as bytes, while 1536 become 1,5 КБ, with the decimal comma of the
    // Russian locale.
    if (bytes < 1024) return QCoreApplication::translate("memlet", "%1 Б").arg(bytes);
    if (bytes < 1024 * 1024)
        return QCoreApplication::translate("memlet", "%1 КБ")
            .arg(russian.toString(bytes / 1024.0, 'f', 1));
    return QCoreApplication::translate("memlet", "%1 МБ")
        .arg(russian.toString(bytes / (1024.0 * 1024.0), 'f', 1));
}

QString versionCaption(const NoteVersion& version) {
    // The stored time counts milliseconds since the epoch; the caption shows it in local time.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(version.timeMs).toLocalTime();
    return QStringLiteral("%1   %2").arg(time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                         sizeCaption(version.size));
}

}  // namespace

// The panel is a child of the editor and goes with it. Its work runs in two asynchronous steps:
// open starts the listing, onListed fills the rows and makes the first one current, that change
// leads showSelected to start a reading, and onRead shows the text. The watchers deliver their
// signals through the event loop, so the panel may have closed before an answer comes; both
// handlers check for that.
HistoryPanel::HistoryPanel(FormContext& context, NotesModel& model, QPlainTextEdit* editor)
    : QObject(editor), context_(context), model_(model), editor_(editor) {
    buildControls();
    ErrorReporter& errors = context_.errors;
    connectGuarded(errors, &listing_, &QFutureWatcher<std::vector<NoteVersion>>::finished, this,
                   [this] { onListed(); });
    connectGuarded(errors, &reading_, &QFutureWatcher<HistoryKeeper::Read>::finished, this,
                   [this] { onRead(); });
    connectGuarded(errors, list_, &QListWidget::currentRowChanged, this,
                   [this] { showSelected(); });
    connectGuarded(errors, restoreButton_, &QPushButton::clicked, this, [this] { restore(); });
    connectGuarded(errors, closeButton_, &QPushButton::clicked, this, [this] { close(); });
    // The Escape callback is not bound through connectGuarded, so it calls the guard itself: an
    // exception must not travel through Qt's event handling.
    cancelOnEscape(frame_, [this] { context_.errors.guard([this] { close(); }); });
    list_->installEventFilter(this);
    if (QWidget* window = editor_->window()) window->installEventFilter(this);
}

void HistoryPanel::buildControls() {
    frame_ = new QFrame(host());
    frame_->setObjectName(QStringLiteral("HistoryPanel"));
    frame_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame_->setLineWidth(3);
    frame_->setAutoFillBackground(true);
    frame_->hide();

    title_ = new QLabel(frame_);
    title_->setObjectName(QStringLiteral("HistoryTitle"));

    list_ = new QListWidget(frame_);
    list_->setObjectName(QStringLiteral("HistoryList"));
    list_->setUniformItemSizes(true);

    view_ = new QPlainTextEdit(frame_);
    view_->setObjectName(QStringLiteral("HistoryText"));
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    restoreButton_ = new QPushButton(restoreCaption(), frame_);
    restoreButton_->setObjectName(QStringLiteral("HistoryRestore"));
    // Stays disabled until onRead has a text that can be restored.
    restoreButton_->setEnabled(false);

    closeButton_ = new QPushButton(tr("Закрыть"), frame_);
    closeButton_->setObjectName(QStringLiteral("HistoryClose"));

    // Laid out, not placed: the panel takes the editor's size, which the window's size sets.
    auto* layout = new QVBoxLayout(frame_);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(title_);
    auto* texts = new QHBoxLayout;
    // The stretch factors 1 and 2 give the list a third of the width and the text two thirds.
    texts->addWidget(list_, 1);
    texts->addWidget(view_, 2);
    layout->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restoreButton_);
    buttons->addWidget(closeButton_);
    layout->addLayout(buttons);

    BeginPanelDrag(frame_, frame_);
    BeginPanelDrag(frame_, title_);
}

// Above the tab control, which the open panel locks: over the editor all the same.
QWidget* HistoryPanel::host() const {
    // Takes the parent of the nearest tab control around the editor. With no such control the
    // top-level window serves instead. Either way the result is an ancestor of the editor, which
    // mapTo in open requires.
    for (QWidget* w = editor_->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QTabWidget*>(w) && w->parentWidget()) return w->parentWidget();
    return editor_->window();
}

bool HistoryPanel::isOpen() const { return frame_->isVisible(); }

void HistoryPanel::open() {
    // A note without a file path has no history to show; nothing is locked or changed.
    if (model_.CurrentNote.NotePath.isEmpty()) return;
    QWidget* over = host();
    // The editor may have been placed elsewhere since the frame was built. setParent also hides
    // the frame, so it must come before show.
    if (frame_->parentWidget() != over) frame_->setParent(over);
    note_ = model_.CurrentNote.name;
    title_->setText(tr("История заметки \"%1\"").arg(note_));
    // Emptied before the rows: if clearing the list raises currentRowChanged, showSelected finds
    // no version to read.
    versions_.clear();
    list_->clear();
    view_->clear();
    shownValid_ = false;
    restoreButton_->setEnabled(false);
    // Held until close releases it.
    context_.navigation.LockNavigation();
    // An editor of 800 x 500 gets a panel of 560 x 340, moved 120 pixels in from its left edge;
    // one 400 wide is covered across its full width.
    frame_->resize(std::min(560, editor_->width()), std::min(340, editor_->height()));
    const QPoint at = editor_->mapTo(over, QPoint(0, 0));
    frame_->move(std::max(0, at.x() + (editor_->width() - frame_->width()) / 2),
                 std::max(0, at.y()));
    frame_->show();
    frame_->raise();
    list_->setFocus(Qt::OtherFocusReason);
    // Every version kept so far is written before the listing runs: the keeper works in order.
    listing_.setFuture(model_.history().list(model_.historyFolderFor(note_)));
}

void HistoryPanel::onListed() {
    // A cancelled listing finishes too, but may have no result to take.
    if (!isOpen() || !listing_.future().isResultReadyAt(0)) return;
    // Set before the rows are added, since showSelected uses the row number as an index into it.
    versions_ = listing_.future().result();
    list_->setUpdatesEnabled(false);
    for (const NoteVersion& version : versions_) list_->addItem(versionCaption(version));
    list_->setUpdatesEnabled(true);
    // Making row 0 current is what starts the reading of the newest version, by way of
    // showSelected. With no versions the message takes the place of the text.
    if (versions_.empty())
        view_->setPlainText(tr("У этой заметки ещё нет прежних версий."));
    else
        list_->setCurrentRow(0);
    emit listed();
}

void HistoryPanel::showSelected() {
    // Invalidated before the new reading starts, so that Enter pressed meanwhile cannot restore
    // the text of the row just left.
    shownValid_ = false;
    restoreButton_->setEnabled(false);
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(versions_.size())) return;
    // The watcher drops the future it watched before, so when the user moves quickly through the
    // rows it is the last one whose answer arrives.
    reading_.setFuture(model_.history().read(versions_[row].path));
}

void HistoryPanel::onRead() {
    if (!isOpen() || !reading_.future().isResultReadyAt(0)) return;
    const HistoryKeeper::Read read = reading_.future().result();
    // The answer of a row the user has left already.
    const int row = list_->currentRow();
    // The old marks belong to the previous text; cleared here, they do not show up on an error
    // message either.
    view_->setExtraSelections({});
    // No bytes and no error means the version is gone; an error text means it is there but could
    // not be read. Restore stays disabled in both cases.
    if (!read.bytes) {
        view_->setPlainText(read.error.isEmpty()
                                ? tr("Этой версии больше нет.")
                                : tr("Эту версию не удалось прочитать: %1").arg(read.error));
        emit shown();
        return;
    }
    shownText_ = parseNoteText(*read.bytes).text;
    shownValid_ = row >= 0;
    view_->setPlainText(shownText_);
    // Entry i answers for line i of the version, which is block i of the view: if the second entry
    // alone is true, the second block alone is marked.
    const std::vector<bool> differs =
        differingLines(shownText_.split(u'\n'), editorText(*editor_).split(u'\n'));
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat mark;
    mark.setBackground(QColor(255, 236, 160));
    // The cursor selects nothing, so without this property the mark would have no width to paint,
    // least of all on an empty line.
    mark.setProperty(QTextFormat::FullWidthSelection, true);
    QTextBlock block = view_->document()->firstBlock();
    for (std::size_t i = 0; i < differs.size() && block.isValid(); ++i, block = block.next()) {
        if (!differs[i]) continue;
        QTextCursor cursor(block);
        marks.append({cursor, mark});
    }
    view_->setExtraSelections(marks);
    restoreButton_->setEnabled(shownValid_ && !editor_->isReadOnly());
    emit shown();
}

void HistoryPanel::restore() {
    // Checked again although the button is disabled in these cases: Enter in the list comes here
    // without the button.
    if (!isOpen() || !shownValid_ || editor_->isReadOnly()) return;
    // Another note is current since (the window hid and came back): it never takes this text.
    if (model_.CurrentNote.name != note_) return close();
    // The text it replaces can be had back from the history as well as by Ctrl+Z.
    model_.keepEditorAsVersion();
    // An edit through a cursor keeps the undo history, which setPlainText would wipe. The edit
    // block joins the removal and the insertion into one undo step.
    QTextCursor cursor(editor_->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(shownText_);
    cursor.endEditBlock();
    close();
}

void HistoryPanel::close() {
    // Escape, the button, a restore and the window's hide can all end here. A call on a closed
    // panel does nothing, so navigation is unlocked once per opening.
    if (!frame_->isVisible()) return;
    // A reading is not cancelled; onRead drops its late answer because the panel is closed.
    listing_.cancel();
    hideFloatingPanel(frame_);
    context_.navigation.UnlockNavigation();
    if (context_.FocusAfterShow) context_.FocusAfterShow();
}

bool HistoryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            context_.errors.guard([this] { restore(); });
            // The key is used up here, so the list does not act on it as well.
            return true;
        }
    } else if (watched == editor_->window() && event->type() == QEvent::Hide) {
        // The event itself goes on to the window; it is just the signal to close.
        context_.errors.guard([this] { close(); });
    }
    return false;
}

}  // namespace memlet
