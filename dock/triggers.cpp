// SPDX-License-Identifier: GPL-3.0-or-later
#include "dock/triggers.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QWidget>
#include <QtGlobal>

#include "dock/dock.h"
#include "platform/platform.h"
#include "settings/options.h"
#include "uikit/errorreporter.h"
#include "uikit/formcontext.h"
#include "uikit/optionbinding.h"

namespace memlet {

namespace {

// The grip's click and double click as the toolkit raises them: a click on the release of the
// left button, and a double click for the second press, with no second click after it.
class GripClicks final : public QObject {
  public:
    // The grip is both parent and watched widget, so the filter lives exactly as long as the grip
    // does.
    GripClicks(QWidget* grip, Triggers* triggers, ErrorReporter& errors)
        : QObject(grip), triggers_(triggers), errors_(errors) {
        grip->installEventFilter(this);
    }
    // Returning false lets the grip handle the event as well; only a left double click is
    // consumed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* grip = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) pressed_ = true;
                return false;
            case QEvent::MouseButtonDblClick:
                if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
                // Qt sends press, release, double click, release. Clearing the flag here makes the
                // last release find no press, so it raises no further click.
                pressed_ = false;
                errors_.guard([&] { triggers_->gripDoubleClick(); });
                return true;
            case QEvent::MouseButtonRelease: {
                auto* e = static_cast<QMouseEvent*>(event);
                // A release counts only after a left press seen here.
                if (e->button() != Qt::LeftButton || !pressed_) return false;
                pressed_ = false;
                // Letting go outside the grip cancels the click.
                if (grip->rect().contains(e->position().toPoint()))
                    errors_.guard([&] { triggers_->gripClick(); });
                return false;
            }
            default:
                return false;
        }
    }

  private:
    Triggers* triggers_;
    ErrorReporter& errors_;
    // True from a left press until its release or the double click that follows.
    bool pressed_ = false;
};

}  // namespace

// The dock is the parent and so deletes this object; the tray and hot key callbacks capture it and
// go through the error guard.
Triggers::Triggers(FormContext& context, Dock& dock)
    : QObject(&dock), context_(context), dock_(dock) {
    new GripClicks(dock.grip(), this, context.errors);
    TrayIcon& tray = *context.platform.tray;
    tray.onClick = [this] { context_.errors.guard([&] { TrayIconClick(); }); };
    tray.onDoubleClick = [this] {
        context_.errors.guard([&] { TrayIconDblClick(); });
        // The tray component restores the program on a double click: the application's own
        // window is always hidden, so the main window ends in the foreground.
        context_.platform.foreground->request(context_.window);
    };
    context.platform.hotkey->onHotkey = [this](int id, unsigned modifiers, unsigned key) {
        context_.errors.guard([&] { hotkeyPressed(id, modifiers, key); });
    };
    Options& options = context.options;
    followChange(context.errors, options, option::DoubleClick, this,
                 [this] { storeDoubleClick(); });
    followChange(context.errors, options, option::TrayIcon, this, [this] { switchTrayIcon(); });
    followChange(context.errors, options, option::EnableHotkey, this, [this] { switchHotkey(); });
}

// The option is read when the click comes, not when a waiting call finally runs.
void Triggers::gripClick() {
    if (context_.options.value(option::DoubleClick)) return;
    dock_.whenToggleIsOver([this] {
        context_.bringNotesTabToFront();
        // Paints at once instead of leaving it to the event loop, so the tab just brought forward
        // is drawn before the toggle starts.
        context_.window->repaint();
        dock_.toggleForClickAndWatch();
    });
}

// Works whatever the DoubleClick option says. With the option off, the first release has already
// called gripClick, so a double click asks for two toggles, the second after the first has ended.
void Triggers::gripDoubleClick() {
    dock_.whenToggleIsOver([this] {
        context_.bringNotesTabToFront();
        dock_.toggleForClickAndWatch();
    });
}

void Triggers::TrayIconClick() {
    if (context_.options.value(option::DoubleClick)) return;
    toggleFromTray();
}

void Triggers::TrayIconDblClick() { toggleFromTray(); }

void Triggers::toggleFromTray() {
    dock_.whenToggleIsOver([this] {
        dock_.toggleAndWatch();
        // PanelShown is read after the toggle and so tells its outcome: a hiding asks for no
        // focus, nor does a showing during which the user went to another program's window.
        if (dock_.PanelShown && !dock_.leftDuringShow() &&
            context_.options.value(option::FocusOnTrayClick))
            context_.platform.foreground->request(context_.window);
    });
}

// The modifiers must equal Super exactly, so a combination with a further modifier is ignored. The
// identifier plays no part in the choice.
void Triggers::hotkeyPressed(int, unsigned modifiers, unsigned key) {
    if (modifiers != GlobalHotkey::ModSuper || key != GlobalHotkey::KeyN) return;
    dock_.whenToggleIsOver([this] { dock_.toggleForUserAndWatch(); });
}

// Saving is enough: the click handlers read the option afresh each time.
void Triggers::storeDoubleClick() { context_.options.store(option::DoubleClick); }

void Triggers::switchTrayIcon() {
    TrayIcon& tray = *context_.platform.tray;
    tray.setOn(context_.options.value(option::TrayIcon));
    // Writes back what the tray reports, not what was asked for: if it stays off after a request
    // to turn on, the option becomes off too.
    context_.options.write(option::TrayIcon, tray.isOn());
}

void Triggers::switchHotkey() {
    // Stored before the registration is tried, so a refused key leaves the user's choice saved as
    // on.
    context_.options.store(option::EnableHotkey);
    if (context_.options.value(option::EnableHotkey))
        registerHotkey();
    else
        unregisterHotkey();
}

void Triggers::registerHotkey() {
    GlobalHotkey& hotkey = *context_.platform.hotkey;
    // Kept in the member because unregisterHotkey needs the same identifier to give the key back.
    hotkeyId = hotkey.idFor(QStringLiteral("hotkey"));
    const bool ok = hotkey.registerHotkey(hotkeyId, GlobalHotkey::ModSuper, GlobalHotkey::KeyN);
    // An empty text on success also clears the reason left by an earlier failure.
    emit hotkeyStateChanged(ok ? QString() : tr("недоступно: ") + hotkey.lastFailure());
    // Silent for the user beyond the note on the options page; the log says why.
    if (!ok) qWarning("memlet: Super+N is not available: %s", qPrintable(hotkey.lastFailure()));
}

void Triggers::unregisterHotkey() {
    context_.platform.hotkey->unregisterHotkey(hotkeyId);
    // A key that is switched off has no failure to report, so the text is cleared.
    emit hotkeyStateChanged(QString());
}

}  // namespace memlet
