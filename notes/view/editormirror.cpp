// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/editormirror.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "notes/store/scopeexit.h"
#include "notes/view/editortext.h"

namespace memlet {

EditorMirror::EditorMirror(QPlainTextEdit& editor, QObject* parent)
    : QObject(parent), editor_(editor), document_(editor.document()) {
    connect(document_, &QTextDocument::contentsChange, this, &EditorMirror::changed);
}

int EditorMirror::documentLength() const {
    // The document counts the end of its last paragraph too.
    return std::max(0, document_->characterCount() - 1);
}

void EditorMirror::adopt(const QString& text) {
    if (editor_.document() != document_ || text.size() != documentLength()) return drop();
    text_ = text;
    kept_ = true;
}

void EditorMirror::drop() {
    kept_ = false;
    text_ = QString();
}

QString EditorMirror::text() {
    if (editor_.document() != document_) {
        drop();
        return editorText(editor_);
    }
    if (!kept_ || text_.size() != documentLength()) {
        text_ = editorText(editor_);
        kept_ = true;
    }
    return text_;
}

void EditorMirror::fit(qsizetype size) {
    // Room for some more typing, not the doubling of a string that grows by itself: the copy
    // of a 10 MB note would hold 40 MB.
    if (text_.capacity() < size) text_.reserve(size + std::max<qsizetype>(64 * 1024, size / 64));
}

void EditorMirror::putIn(const QString& text, const std::function<void()>& insert) {
    // The document makes these a paragraph end: such a text is not the one it will hold.
    const bool asGiven = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
               c == QChar(0xFDD1);
    });
    expected_ = asGiven ? text : QString();
    expecting_ = asGiven;
    ScopeExit done([this] {
        expecting_ = false;
        expected_ = QString();
    });
    insert();
}

void EditorMirror::changed(int position, int removed, int added) {
    Q_UNUSED(removed);
    // The document may count its last paragraph end in a change: only what the text holds
    // after it is taken, and what the change removed is what the copy has beyond the text the
    // change left in place.
    const int length = documentLength();
    if (position < 0 || position > length) return drop();
    added = std::clamp(added, 0, length - position);
    const int after = length - position - added;
    // The text putIn gives, once: the document may empty itself first in a change of its own.
    const bool given = expecting_ && added == expected_.size();
    if (given) expecting_ = false;
    const QString expected = given ? std::exchange(expected_, QString()) : QString();
    if (position == 0 && after == 0 && (given || added == 0)) {
        // A whole text put in needs no copy before it.
        text_ = expected;
        kept_ = true;
        return;
    }
    if (!kept_) return;
    const int gone = static_cast<int>(text_.size()) - position - after;
    if (position > text_.size() || gone < 0) return drop();
    if (given) {
        fit(length);
        text_.replace(position, gone, expected);
        return;
    }
    if (added > kLargestCopiedChange) return drop();
    QString piece;
    if (added > 0) {
        QTextCursor cursor(document_);
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        piece = cursor.selectedText();
        piece.replace(QChar::ParagraphSeparator, u'\n');
        if (piece.size() != added) return drop();
    }
    fit(length);
    text_.replace(position, gone, piece);
}

}  // namespace memlet
