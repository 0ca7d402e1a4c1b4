// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/notefinder.h"

#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTextBlock>
#include <algorithm>

#include "notes/model/notesmodel.h"
#include "notes/store/findtexts.h"
#include "notes/store/textfind.h"
#include "notes/view/editortext.h"
#include "notes/view/findbar.h"
#include "notes/view/noteloader.h"
#include "notes/view/sortednameslist.h"
#include "uikit/anchors.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"
#include "uikit/guardedconnect.h"

namespace memlet {
namespace {

// More marks than a screen can show are never needed; a long run of tiny hits in one wrapped
// line is cut there.
constexpr qsizetype kMostMarks = 4000;
const QColor kHitColor(255, 235, 59);
const QColor kCurrentHitColor(255, 150, 50);

// A selection's text marks the end of a paragraph with U+2029 and a soft break with U+2028 instead
// of '\n', so looking for '\n' alone would let a selection over two lines through as a phrase.
bool holdsLineBreak(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n';
    });
}

}  // namespace

// The argument is moved into page_, so panel_, editor_ and list_ are read from page_ and not from
// page. Members are initialised in the order the class declares them, so page_ must stay declared
// before those three.
NoteFinder::NoteFinder(FormContext& context, NotesModel& model, FinderPage page, QObject* parent)
    : QObject(parent),
      context_(context),
      model_(model),
      page_(std::move(page)),
      panel_(page_.panel),
      editor_(page_.editor),
      list_(page_.list) {
    bar_ = new FindBar(panel_);

    findAction_ = new QAction(tr("Найти"), this);
    findAction_->setObjectName(QStringLiteral("FindAction"));
    findAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    findAction_->setShortcutContext(Qt::WidgetShortcut);
    editor()->addAction(findAction_);
    bar_->addFieldAction(findAction_);
    auto stepAction = [this](const char* name, QKeySequence keys) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        // In the field and in the editor alike, while the bar is open.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // open() enables both step actions and close() disables them again, so F3 does nothing in
        // the panel while the bar is hidden.
        action->setEnabled(false);
        panel_->addAction(action);
        return action;
    };
    findNextAction_ = stepAction("FindNextAction", QKeySequence(Qt::Key_F3));
    findPreviousAction_ = stepAction("FindPreviousAction", QKeySequence(Qt::SHIFT | Qt::Key_F3));

    // Tab from the editor reaches the bar while it is open; closed, it is skipped.
    bar_->followInTabOrder(editor());

    hitsModel_ = new QStandardItemModel(this);
    hitsList_ = new QCompleter(hitsModel_, this);
    hitsList_->setObjectName(QStringLiteral("FindHits"));
    // The rows are results of a search that is already done. The completer must show them as they
    // are and not filter them again by what the field holds.
    hitsList_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    hitsList_->setMaxVisibleItems(12);
    bar_->attachCompleter(hitsList_);
    if (auto* view = qobject_cast<QListView*>(hitsList_->popup())) view->setUniformItemSizes(true);
    hitsList_->popup()->setObjectName(QStringLiteral("FindHitsList"));
    // Ours runs before the completer's own filter: Enter picks, Escape only closes the list.
    hitsList_->popup()->installEventFilter(this);
    panel_->installEventFilter(this);
    editor()->viewport()->installEventFilter(this);

    // Each edit starts this timer anew, so the hits are counted once, 150 ms after the last
    // keystroke.
    recount_.setSingleShot(true);
    recount_.setInterval(150);
    repaint_.setSingleShot(true);
    // An interval of zero gathers the cursor moves and scroll steps of one pass of the event loop
    // into a single repaint of the marks.
    repaint_.setInterval(0);
    searching_.setSingleShot(true);
    // While this timer is active updateStatus() leaves out the "поиск…" text, so a search that
    // ends within 50 ms never flashes it.
    searching_.setInterval(50);
    // The hits found so far are listed a batch at a time: a row each, not a list each.
    listing_.setSingleShot(true);
    listing_.setInterval(50);

    ErrorReporter& errors = context_.errors;
    // The connected lambda takes no arguments, so signals that carry some, such as
    // triggered(bool), can be bound to handlers without parameters. The error reporter goes along
    // with each connection.
    auto bind = [this, &errors](auto* sender, auto signal, void (NoteFinder::*handler)()) {
        connectGuarded(errors, sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    bind(findAction_, &QAction::triggered, &NoteFinder::open);
    bind(findNextAction_, &QAction::triggered, &NoteFinder::findNext);
    bind(findPreviousAction_, &QAction::triggered, &NoteFinder::findPrevious);
    bind(bar_, &FindBar::nextWanted, &NoteFinder::findNext);
    bind(bar_, &FindBar::previousWanted, &NoteFinder::findPrevious);
    bind(bar_, &FindBar::closeWanted, &NoteFinder::close);
    bind(bar_, &FindBar::listWanted, &NoteFinder::showHitsList);
    bind(bar_, &FindBar::phraseChanged, &NoteFinder::onPhraseChanged);
    bind(bar_, &FindBar::scopeToggled, &NoteFinder::onScopeToggled);
    bind(editor(), &QPlainTextEdit::textChanged, &NoteFinder::onTextChanged);
    bind(&recount_, &QTimer::timeout, &NoteFinder::updateHighlights);
    bind(&repaint_, &QTimer::timeout, &NoteFinder::updateHighlights);
    bind(&searching_, &QTimer::timeout, &NoteFinder::updateStatus);
    bind(&listing_, &QTimer::timeout, &NoteFinder::listFoundHits);
    connect(editor(), &QPlainTextEdit::cursorPositionChanged, &repaint_,
            qOverload<>(&QTimer::start));
    connect(editor()->verticalScrollBar(), &QScrollBar::valueChanged, &repaint_,
            qOverload<>(&QTimer::start));
    connect(&search_, &NotesSearch::hitsFound, this, [this, &errors](const QList<NoteMatch>& hits) {
        errors.guard([&] { takeFoundHits(hits); });
    });
    connect(&search_, &NotesSearch::finished, this, [this, &errors](const NotesSearchResult& r) {
        errors.guard([&] { showNotesResult(r); });
    });
    connect(hitsList_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this, &errors](const QModelIndex& index) {
                errors.guard([&] { pickNote(index.data(Qt::UserRole).toString()); });
            });
}

QPlainTextEdit* NoteFinder::editor() const { return editor_; }

bool NoteFinder::isOpen() const { return !bar_->isHidden(); }

// ---- opening and closing -------------------------------------------------------------------

void NoteFinder::open() {
    if (!isOpen()) {
        QWidget* panel = panel_;
        const QRect g = editor()->geometry();
        // QRect::right() and bottom() name the last pixel inside the rectangle, hence the extra 1.
        // With a panel 400 wide and an editor at left 10 with width 380, right() is 389 and the
        // distance is 400 - 389 - 1 = 10. This is measured only while the bar is closed; measured
        // with the bar open, the shortened editor would be taken for the designed one.
        designedDistances_ = QMargins(g.left(), g.top(), panel->width() - g.right() - 1,
                                      panel->height() - g.bottom() - 1);
        QMargins shorter = designedDistances_;
        // The editor gives up the bar's height plus 3 pixels. placeBar() sets the bar's lower edge
        // where the editor's designed one was, so the 3 pixels remain as a gap between the two.
        shorter.setBottom(shorter.bottom() + FindBar::kHeight + 3);
        setAnchorDistances(editor(), shorter);
        placeBar();
        bar_->show();
        findNextAction_->setEnabled(true);
        findPreviousAction_->setEnabled(true);
    }
    // A word selected in the editor is what the user wants to find.
    const QString selected = editor()->textCursor().selectedText();
    if (!selected.isEmpty() && selected.size() <= 200 && !holdsLineBreak(selected)) {
        bar_->setPhraseQuietly(selected);
    }
    // Called directly, as the phrase may be the same as before: on reopening, the marks that
    // close() took away have to come back, and a search across the notes has to start again.
    onPhraseChanged();
    bar_->focusField(Qt::ShortcutFocusReason, FindBar::Selection::SelectAll);
}

void NoteFinder::close() {
    // Beyond skipping needless work, this check keeps designedDistances_ from being applied before
    // open() has measured it.
    if (!isOpen()) return;
    search_.cancel();
    searching_.stop();
    listing_.stop();
    hitsList_->popup()->hide();
    bar_->hide();
    findNextAction_->setEnabled(false);
    findPreviousAction_->setEnabled(false);
    setAnchorDistances(editor(), designedDistances_);
    editor()->setExtraSelections({});
    // A disabled editor cannot take the focus, so it goes to the notes list then.
    if (editor()->isEnabled())
        editor()->setFocus(Qt::OtherFocusReason);
    else
        list_->setFocus(Qt::OtherFocusReason);
}

void NoteFinder::placeBar() {
    const QWidget* panel = panel_;
    const int left = designedDistances_.left(), right = designedDistances_.right();
    const int bottom = designedDistances_.bottom();
    // The place comes from the stored designed distances and the panel's present size, not from
    // the editor's geometry, so it holds during a panel resize whether or not the editor has been
    // moved yet.
    bar_->setGeometry(left, panel->height() - bottom - FindBar::kHeight,
                      panel->width() - left - right, FindBar::kHeight);
}

// ---- the current note ----------------------------------------------------------------------

const QString& NoteFinder::noteText() {
    if (!textValid_) {
        text_ = editorText(*editor());
        textValid_ = true;
    }
    return text_;
}

const QList<qsizetype>& NoteFinder::hits() {
    // The cache is good for one text and one phrase: onTextChanged() drops it on an edit, and the
    // comparison here catches a changed phrase. The returned reference is to hits_ itself, so its
    // contents change when a later call has to search again.
    const QString phrase = bar_->phrase();
    if (!hitsValid_ || hitsPhrase_ != phrase) {
        hits_ = findAll(noteText(), phrase);
        hitsPhrase_ = phrase;
        hitsValid_ = true;
    }
    return hits_;
}

void NoteFinder::onTextChanged() {
    // The caches are dropped even while the bar is closed, so that opening it later searches the
    // text as it is then. Only the recount is saved for an open bar.
    textValid_ = false;
    hitsValid_ = false;
    if (isOpen()) recount_.start();
}

void NoteFinder::onPhraseChanged() {
    if (!isOpen()) return;
    const QList<qsizetype>& found = hits();
    QTextCursor cursor = editor()->textCursor();
    // As the phrase grows the hit stays where it is, or moves on to the next one that fits.
    const qsizetype from = cursor.selectionStart();
    // With no hit the selection shrinks to its start. The old hit no longer looks found, and the
    // place is kept: once the user deletes the wrong letter, the search goes on from the same
    // position and lands on the same hit.
    if (found.isEmpty()) {
        if (cursor.hasSelection()) {
            cursor.setPosition(from);
            editor()->setTextCursor(cursor);
        }
    } else {
        // With hits at 5, 20 and 40 and the selection starting at 20, the hit at 20 stays
        // selected. If the longer phrase no longer fits there, 40 is taken, and past the last hit
        // the choice wraps to the first.
        const auto at = std::lower_bound(found.begin(), found.end(), from);
        selectHit(at == found.end() ? 0 : at - found.begin());
    }
    updateHighlights();
    if (bar_->acrossNotes()) startNotesSearch();
}

void NoteFinder::findNext() { go(Step::Next); }
void NoteFinder::findPrevious() { go(Step::Previous); }

void NoteFinder::go(Step step) {
    if (!isOpen()) return;
    const QList<qsizetype>& found = hits();
    if (!found.isEmpty()) {
        const qsizetype from = editor()->textCursor().selectionStart();
        qsizetype index;
        if (step == Step::Next) {
            // From a selected hit the next one must start strictly later, or the step would stay
            // in place; otherwise a hit starting right at the cursor counts. With hits at 5, 20
            // and 40, a selected 20 leads to 40, while a bare cursor at 20 leads to 20 first.
            const auto at = currentHit() >= 0 ? std::upper_bound(found.begin(), found.end(), from)
                                              : std::lower_bound(found.begin(), found.end(), from);
            index = at == found.end() ? 0 : at - found.begin();
        } else {
            const auto at = std::lower_bound(found.begin(), found.end(), from);
            // The hit before the first one not earlier than the cursor. At or before the first
            // hit, the size stands in for the index, so 3 - 1 = 2 wraps to the last of three.
            index = (at == found.begin() ? found.size() : at - found.begin()) - 1;
        }
        selectHit(index);
    }
    updateHighlights();
}

void NoteFinder::selectHit(qsizetype index) {
    // Reads hits_ and hitsPhrase_ directly, so the caller must have called hits() just before and
    // pass an index within it. The anchor is set at the hit's start and the cursor at its end, so
    // the visibility check below looks at the end.
    QTextCursor cursor(editor()->document());
    cursor.setPosition(static_cast<int>(hits_.at(index)));
    cursor.setPosition(static_cast<int>(hits_.at(index) + hitsPhrase_.size()),
                       QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
    // A hit out of sight comes to the middle, where the eye looks for it.
    if (!editor()->viewport()->rect().contains(editor()->cursorRect())) editor()->centerCursor();
}

qsizetype NoteFinder::currentHit() {
    const QTextCursor cursor = editor()->textCursor();
    const QList<qsizetype>& found = hits();
    // A selection counts as a hit only when both its length and its start agree. For a
    // three-letter phrase found at 20, selecting 20 to 23 gives that hit's index, and selecting 20
    // to 22 gives -1.
    if (!cursor.hasSelection() ||
        cursor.selectionEnd() - cursor.selectionStart() != hitsPhrase_.size())
        return -1;
    const auto at = std::lower_bound(found.begin(), found.end(), cursor.selectionStart());
    return at != found.end() && *at == cursor.selectionStart() ? at - found.begin() : -1;
}

void NoteFinder::updateHighlights() {
    // This run covers whatever cursor move or scroll had queued another, including the move
    // selectHit() has just made, so the marks are not built twice.
    repaint_.stop();
    if (!isOpen() || bar_->phrase().isEmpty()) {
        editor()->setExtraSelections({});
        updateStatus();
        return;
    }
    // Only the hits in sight are marked: a screen's worth, however many the note holds.
    const QList<qsizetype>& found = hits();
    const QRect view = editor()->viewport()->rect();
    const qsizetype length = hitsPhrase_.size();
    // Going back by the phrase's length takes in a hit that starts above the view and reaches into
    // it. With length 5 and the view starting at 100, the search starts from 95, and a hit at 97
    // is marked.
    const qsizetype first = editor()->cursorForPosition(view.topLeft()).position() - length;
    const qsizetype last = editor()->cursorForPosition(view.bottomRight()).position();
    const qsizetype current = currentHit();
    QList<QTextEdit::ExtraSelection> marks;
    for (auto at = std::lower_bound(found.begin(), found.end(), first);
         at != found.end() && *at <= last && marks.size() < kMostMarks; ++at) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(editor()->document());
        mark.cursor.setPosition(static_cast<int>(*at));
        mark.cursor.setPosition(static_cast<int>(*at + length), QTextCursor::KeepAnchor);
        mark.format.setBackground(at - found.begin() == current ? kCurrentHitColor : kHitColor);
        // Both mark colours are light, so the text on them is black whatever colour the palette
        // gives it.
        mark.format.setForeground(Qt::black);
        marks.append(mark);
    }
    editor()->setExtraSelections(marks);
    updateStatus();
}

void NoteFinder::updateStatus() {
    const QString phrase = bar_->phrase();
    if (phrase.isEmpty()) {
        bar_->setStatus({});
        return;
    }
    QStringList parts;
    const QList<qsizetype>& found = hits();
    const qsizetype current = currentHit();
    if (!found.isEmpty())
        parts << (current >= 0 ? hitCountText(current + 1, found.size())
                               : hitTotalText(found.size()));
    // "Не найдено" needs both sides to be empty. Across the notes it is held back until the result
    // for this very phrase has come, since another note may still have a hit.
    bool notFound = found.isEmpty();
    if (bar_->acrossNotes()) {
        if (notesSearched_ && notesResult_.phrase == phrase) {
            const NotesSearchResult& r = notesResult_;
            if (!r.hits.isEmpty()) parts << notesWithHitsText(r.hits.size());
            notFound = notFound && r.hits.isEmpty();
            if (r.folderMissing) parts << tr("папка заметок не найдена");
            if (r.skipped() > 0) parts << unreadNotesText(r.skipped());
        } else {
            notFound = false;
            if (search_.isRunning() && !searching_.isActive()) parts << tr("поиск…");
        }
    }
    if (notFound) parts.prepend(tr("Не найдено"));
    QString status = parts.join(QStringLiteral(" · "));
    // The parts are written to stand in mid-sentence, so whichever comes first gets its capital
    // here.
    if (!status.isEmpty()) status[0] = status[0].toUpper();
    bar_->setStatus(status);
}

// ---- across the notes ----------------------------------------------------------------------

void NoteFinder::onScopeToggled() {
    // The phrase is still being typed: the toggle gives the field its focus back.
    if (isOpen()) bar_->focusField(Qt::OtherFocusReason);
    startNotesSearch();
}

void NoteFinder::startNotesSearch() {
    const QString phrase = bar_->phrase();
    notesSearched_ = false;
    notesResult_ = NotesSearchResult{};
    searchPhrase_ = phrase;
    found_.clear();
    // The rows of the search before stay in the model for now. appendHitRows() removes them when
    // the first hits or the final result arrive, so an open list does not go blank at each typed
    // letter.
    rowsFresh_ = false;
    listing_.stop();
    if (phrase.isEmpty() || !bar_->acrossNotes()) {
        search_.cancel();
        searching_.stop();
        hitsModel_->setRowCount(0);
        hitsList_->popup()->hide();
        updateStatus();
        return;
    }
    QList<NoteSource> notes;
    const QStringList names = list_->names();
    // Names and paths are matched by index below, so the two lists must be of the same length and
    // order.
    const QStringList paths = model_.notePathsFor(names);
    notes.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) notes.append({names[i], paths[i]});
    search_.start(model_.DataPath(), notes, phrase);
    searching_.start();
    updateStatus();
}

void NoteFinder::takeFoundHits(const QList<NoteMatch>& hits) {
    // A batch may belong to a phrase that has since been changed, or come after the toggle was
    // switched off; it is dropped.
    if (searchPhrase_ != bar_->phrase() || !bar_->acrossNotes()) return;
    // found_ gathers everything reported so far, not just the latest batch, because
    // appendHitRows() expects the list from its beginning.
    found_ += hits;
    // The first hits at once, the next ones together.
    if (!rowsFresh_)
        listFoundHits();
    else if (!listing_.isActive())
        listing_.start();
}

void NoteFinder::listFoundHits() {
    listing_.stop();
    if (found_.isEmpty() || searchPhrase_ != bar_->phrase() || !bar_->acrossNotes()) return;
    appendHitRows(found_);
    // The list pops up by itself only while the user is in the field, so it does not get in the
    // way of typing in the editor.
    if (isOpen() && bar_->fieldHasFocus() && !hitsList_->popup()->isVisible()) showHitsList();
}

void NoteFinder::appendHitRows(const QList<NoteMatch>& hits) {
    if (!rowsFresh_) {
        hitsModel_->setRowCount(0);
        rowsFresh_ = true;
    }
    QList<QStandardItem*> rows;
    rows.reserve(hits.size() - hitsModel_->rowCount());
    // The row count tells how many hits are already listed: with 3 rows and 5 hits, only hits 3
    // and 4 get new rows. This works only while the given list begins with the listed hits in the
    // same order.
    for (qsizetype i = hitsModel_->rowCount(); i < hits.size(); ++i) {
        const NoteMatch& match = hits[i];
        auto* row = new QStandardItem(
            match.line.isEmpty() ? match.name : match.name + QStringLiteral(" — ") + match.line);
        // The visible text may carry the matching line as well, so the bare name is kept apart for
        // pickNote().
        row->setData(match.name, Qt::UserRole);
        row->setEditable(false);
        rows.append(row);
    }
    if (!rows.isEmpty()) hitsModel_->invisibleRootItem()->appendRows(rows);
}

void NoteFinder::showNotesResult(const NotesSearchResult& result) {
    if (result.phrase != bar_->phrase() || !bar_->acrossNotes()) return;
    searching_.stop();
    listing_.stop();
    notesResult_ = result;
    notesSearched_ = true;
    // The hits listed while it ran are the first of these.
    appendHitRows(result.hits);
    found_.clear();
    updateStatus();
    if (result.hits.isEmpty())
        hitsList_->popup()->hide();
    else if (isOpen() && bar_->fieldHasFocus() && !hitsList_->popup()->isVisible())
        showHitsList();
}

void NoteFinder::showHitsList() {
    if (!isOpen() || hitsModel_->rowCount() == 0 || !bar_->acrossNotes()) return;
    // As wide as the bar, under it where the screen has room, else above it.
    hitsList_->complete(bar_->listPlace());
    // No note is chosen until the user moves into the list: Enter still goes through the hits.
    hitsList_->popup()->setCurrentIndex(QModelIndex());
}

void NoteFinder::pickNote(const QString& name) {
    hitsList_->popup()->hide();
    SortedNamesList* list = list_;
    const int index = list->indexOfExact(name);
    // The list changed since the search: nothing to open.
    if (index < 0) return;
    // A note that is both selected and open is not opened again. If either differs, it goes
    // through the same opening as a pick from the notes list.
    if (index != list->currentIndex() || model_.CurrentNote.name != name) {
        list->selectIndex(index);
        page_.openSelectedNote();
        // If the opening did not make this note the current one, the editor holds another text,
        // and selecting a hit there would be wrong.
        if (model_.CurrentNote.name != name) return;
        // The hit to select may lie in a part of a big note that is not in the editor yet.
        page_.loader->finish();
    }
    if (!hits().isEmpty()) selectHit(0);
    updateHighlights();
    bar_->focusField(Qt::OtherFocusReason);
}

// ---- events --------------------------------------------------------------------------------

bool NoteFinder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_ && event->type() == QEvent::Resize) {
        if (isOpen()) placeBar();
    } else if (watched == editor()->viewport() && event->type() == QEvent::Resize) {
        // An event filter runs before the widget handles the event, so the text is not yet laid
        // out for the new size. The timer puts the marks off until it is.
        if (isOpen()) repaint_.start();
    } else if (watched == hitsList_->popup() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            hitsList_->popup()->hide();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex index = hitsList_->popup()->currentIndex();
            hitsList_->popup()->hide();
            // No note chosen yet: Enter goes on in the open note, as in the field.
            const bool back = key->modifiers() & Qt::ShiftModifier;
            // This call comes from an event filter and not from a bound signal, so it needs a
            // guard of its own: an exception must not pass through Qt's event dispatch.
            context_.errors.guard([&] {
                if (index.isValid())
                    pickNote(index.data(Qt::UserRole).toString());
                else
                    go(back ? Step::Previous : Step::Next);
            });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace memlet
