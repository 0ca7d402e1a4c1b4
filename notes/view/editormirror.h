// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QTextDocument;

namespace memlet {

// The editor's text kept beside its document as the user changes it, line breaks as "\n", so
// that a save takes it for nothing: reading a 10 MB document out whole keeps the window from
// the user for 15–40 ms, while each change here costs about what it changes (a move of the text
// after it, and one copy when a save still holds the text).
//
// It is exact or it is not used: a text put in whole (a note opened) is taken as given when its
// length says it is the document's; a large change in one step, or any doubt, drops the copy,
// and the next read takes the document's text as `editorText` does.
class EditorMirror final : public QObject {
    Q_OBJECT
  public:
    explicit EditorMirror(QPlainTextEdit& editor, QObject* parent = nullptr);

    // The editor now holds exactly `text`, just put in with setPlainText (or in pieces).
    void adopt(const QString& text);
    // `insert` puts `text` into the document in one change (a note's text, or a piece of a big
    // one): the copy takes it as given instead of reading it back.
    void putIn(const QString& text, const std::function<void()>& insert);
    // The editor's text, as `editorText` would give it.
    QString text();
    // Whether the copy is kept now and fits the document, so that `text` reads nothing.
    bool kept() const { return kept_ && text_.size() == documentLength(); }

    // A change larger than this is not copied piece by piece: reading it costs more than
    // reading the document again when the text is next wanted.
    static constexpr int kLargestCopiedChange = 64 * 1024;

  private:
    void changed(int position, int removed, int added);
    void drop();
    void fit(qsizetype size);
    int documentLength() const;

    QPlainTextEdit& editor_;
    QTextDocument* document_;
    QString text_;
    bool kept_ = false;
    // What the change under way puts in, when putIn knows it.
    QString expected_;
    bool expecting_ = false;
};

}  // namespace memlet
