// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/editortext.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace memlet {

// Takes the document's raw text, where paragraphs are parted by U+2029, and turns each separator
// into "\n".
QString editorText(const QPlainTextEdit& editor) {
    QString text = editor.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

}  // namespace memlet
