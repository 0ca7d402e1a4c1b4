// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class QApplication;
class QWidget;

namespace memlet {

// A caption that its control does not show whole: what the text needs and what the control gives
// it, in the control's own font and at the screen's scale.
struct CaptionMisfit {
    QString widget;  // object name, or class name where it has none
    QString text;
    QSize needed;
    QSize given;
};

// The widget's own caption (label, button, check box, group box title and the controls inside
// its frame, a read-only field, a fixed drop-down list's items, tab titles) against the room its
// control gives it. A widget with the property "userText" set holds the user's words, elided by
// design, and is not checked. nullopt when it fits or there is no caption.
std::optional<CaptionMisfit> captionMisfit(const QWidget& widget);
// Every widget of `top` that is visible in it, `top` included.
std::vector<CaptionMisfit> captionMisfits(const QWidget& top);

// With MEMLET_CAPTION_CHECK set, every caption is checked as it is painted and reported once per
// text and size on stderr: "caption fits: ..." or "caption clipped: ...". A diagnostic for the
// desktop tests, which look at the real program at each display scale.
void installCaptionCheckFromEnvironment(QApplication& app);

}  // namespace memlet
