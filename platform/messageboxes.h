// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace memlet {

class MessageBoxes {
  public:
    enum class Answer { Ok, NotShown };
    virtual ~MessageBoxes() = default;
    // Modal warning with one OK button.
    virtual Answer warning(QWidget* parent, const QString& title, const QString& text) = 0;
    // Modal error box with one OK button and an error icon.
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    // A box that tells what happened while the user may be typing: it takes neither the focus
    // nor the keys, stays until its OK is clicked, and the call returns at once.
    virtual void notice(QWidget* parent, const QString& title, const QString& text) = 0;
    // The program ends and nobody may be there to answer: the box that is up closes (its call
    // returns NotShown), and every later one returns at once without showing. Their texts go
    // to the log.
    virtual void closeAll() = 0;
};

}  // namespace memlet
