// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tablook.h"

#include <QFont>
#include <QTabBar>
#include <QTabWidget>

namespace memlet {
namespace {

// Only the tab bar carries the style sheet, so the pages keep the plain style.
const char* const buttonsSheet = R"(
QTabBar::tab {
    min-width: 64px; padding: 3px 10px; margin: 3px 4px 3px 0px;
    color: black; background: #e6e6e6;
    border: 2px outset #d0d0d0;
}
QTabBar::tab:selected { background: #cdcdcd; border-style: inset; }
QTabBar::tab:disabled { color: #8c8c8c; }
)";

const char* const flatButtonsSheet = R"(
QTabBar::tab {
    min-width: 64px; padding: 4px 10px; margin: 3px 0px;
    color: black; background: transparent;
    border: 1px solid transparent; border-right: 1px solid #9a9a9a;
}
QTabBar::tab:hover:!selected { border: 1px solid #b4b4b4; }
QTabBar::tab:selected {
    background: #d4d4d4;
    border: 1px solid #ffffff; border-top-color: #7a7a7a; border-left-color: #7a7a7a;
}
QTabBar::tab:disabled { color: #8c8c8c; }
)";

}  // namespace

void applyTabLook(QTabWidget& tabs, TabLook look) {
    QTabBar* bar = tabs.tabBar();
    switch (look) {
        case TabLook::Buttons:
        case TabLook::FlatButtons:
            // Buttons stand on the page's background, without the frame that joins tab and page.
            tabs.setDocumentMode(true);
            bar->setDrawBase(false);
            bar->setStyleSheet(
                QString::fromLatin1(look == TabLook::Buttons ? buttonsSheet : flatButtonsSheet));
            break;
        case TabLook::Tabs:
            bar->setStyleSheet(QString());
            // Clearing a style sheet leaves the application's font on the bar: take the tab
            // control's font again, as the bar had it before any style sheet.
            bar->setFont(tabs.font());
            tabs.setDocumentMode(false);
            break;
    }
}

}  // namespace memlet
