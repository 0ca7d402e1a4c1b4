// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QPlainTextEdit;

namespace memlet {

// The editor's text exactly as it holds it, line breaks as "\n" (no space put in place of a
// no-break space, as QPlainTextEdit::toPlainText would).
QString editorText(const QPlainTextEdit& editor);

}  // namespace memlet
