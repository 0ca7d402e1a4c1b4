// SPDX-License-Identifier: GPL-3.0-or-later
// Commands from other processes (`memlet --toggle`, the session bus) reach the window that
// holds the single-instance lock and toggle it as the hot key does.
#include <QTimer>
#include <string>

#include "app/commanddispatch.h"
#include "dock/dock.h"
#include "formfixture.h"

namespace memlet::testing {
namespace {

class Commands : public FormFixture {
  protected:
    // The command line of another process, delivered over the bus double.
    Dispatch run(const QStringList& arguments) {
        const Dispatch d = dispatchCommand(parseCommandLine(arguments), other_);
        settle();
        return d;
    }
    MainWindow& startServing(const QByteArray& settings = {}) {
        writeSettings(settings);
        return start();
    }
    bool shown() const { return form_->Left() == 0 && form_->Width() == 621; }
    bool hidden() const { return form_->Left() == 1 - form_->Width(); }
    MemoryRemoteCommands other_;
};

TEST_F(Commands, ToggleShowAndHideFromAnotherProcess) {
    startServing();
    ASSERT_TRUE(form_->ownsInstance());
    ASSERT_TRUE(doubles_.remote->serving());
    ASSERT_TRUE(hidden());
    struct Row {
        const char* arg;
        bool shownAfter;
    };
    // Show and Hide act only from the other state; Toggle flips.
    for (const Row& r :
         {Row{"--toggle", true}, Row{"--toggle", false}, Row{"--hide", false}, Row{"--show", true},
          Row{"--show", true}, Row{"--hide", false}, Row{"--toggle", true}, Row{"--hide", false}}) {
        const Dispatch d = run({QString::fromLatin1(r.arg)});
        EXPECT_EQ(d.exitCode, 0) << r.arg;
        EXPECT_FALSE(d.showAtStart) << r.arg;
        EXPECT_EQ(form_->dock().PanelShown, r.shownAfter) << r.arg;
        EXPECT_EQ(r.shownAfter ? shown() : hidden(), true) << r.arg;
        // As the hot key: the auto-hide watch is armed exactly while shown.
        EXPECT_EQ(form_->dock().watchEnabled(), r.shownAfter) << r.arg;
    }
}

TEST_F(Commands, ACommandDuringASlideActsOnTheStateTheSlideEndsIn) {
    // A slow slide (about a second), and a second press of the key bound to the command while
    // it runs: the user's second toggle is not lost, and Show or Hide does not undo the slide.
    startServing("DelayShow=1\r\nDelayHide=1\r\n");
    struct Row {
        RemoteCommand first, during;
        bool shownAfter;
    };
    const char* names[] = {"Toggle", "Show", "Hide"};
    // Each first command slides from the state the row before ended in.
    for (const Row& r : {Row{RemoteCommand::Toggle, RemoteCommand::Toggle, false},
                         Row{RemoteCommand::Toggle, RemoteCommand::Show, true},
                         Row{RemoteCommand::Toggle, RemoteCommand::Hide, false},
                         Row{RemoteCommand::Show, RemoteCommand::Toggle, false},
                         Row{RemoteCommand::Show, RemoteCommand::Show, true},
                         Row{RemoteCommand::Hide, RemoteCommand::Toggle, true},
                         Row{RemoteCommand::Toggle, RemoteCommand::Show, true}}) {
        SCOPED_TRACE(std::string(names[int(r.first)]) + " then " + names[int(r.during)]);
        const bool wasShown = form_->dock().PanelShown;
        bool sliding = false;
        QTimer::singleShot(100, form_.get(), [&] {
            sliding = form_->dock().PanelShown == wasShown && !shown() && !hidden();
            form_->runCommand(r.during);
        });
        form_->runCommand(r.first);
        settle();
        ASSERT_TRUE(sliding) << "the second command came after the slide";
        EXPECT_EQ(form_->dock().PanelShown, r.shownAfter);
        EXPECT_TRUE(r.shownAfter ? shown() : hidden());
        EXPECT_EQ(form_->dock().watchEnabled(), r.shownAfter);
    }
}

TEST_F(Commands, ToggleAndShowTakeTheFocusWhateverTheHotKeyFocusOption) {
    // A command is the user's call by a key bound to it: the window takes the keys.
    for (const QByteArray& settings : {QByteArray(), QByteArray("FocusOnCallByHotkey=1\r\n")}) {
        SCOPED_TRACE(settings.constData());
        startServing(settings);
        doubles_.foreground->requests = 0;
        struct Row {
            const char* arg;
            int userRequests;
        };
        for (const Row& r : {Row{"--toggle", 1}, Row{"--toggle", 1}, Row{"--show", 2},
                             Row{"--show", 2}, Row{"--hide", 2}}) {
            run({QString::fromLatin1(r.arg)});
            EXPECT_EQ(doubles_.foreground->userRequests, r.userRequests) << r.arg;
        }
        // The box adds the program's own request to each of the two showings.
        EXPECT_EQ(doubles_.foreground->requests, settings.isEmpty() ? 0 : 2);
        stop();
        doubles_.foreground->userRequests = 0;
    }
}

TEST_F(Commands, WithNoCopyRunningToggleAndShowStartShownAndHideEnds) {
    struct Row {
        const char* arg;
        std::optional<int> exitCode;
        bool showAtStart;
    };
    for (const Row& r : {Row{"--toggle", std::nullopt, true}, Row{"--show", std::nullopt, true},
                         Row{"--hide", 0, false}}) {
        const Dispatch d = run({QString::fromLatin1(r.arg)});
        EXPECT_EQ(d.exitCode, r.exitCode) << r.arg;
        EXPECT_EQ(d.showAtStart, r.showAtStart) << r.arg;
    }
    // The copy started that way slides in once it is up.
    MainWindow& form = startServing();
    form.runCommand(RemoteCommand::Show);
    settle();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(form.dock().PanelShown);
}

TEST_F(Commands, OnlyTheCopyHoldingTheLockServes) {
    startServing();
    // A second copy of the same program: it warns as ever and takes no commands.
    TestPlatform second = makeTestPlatform(dir());
    MainWindow secondForm(second.platform, {});
    startAndWait(secondForm);
    EXPECT_FALSE(secondForm.ownsInstance());
    EXPECT_FALSE(second.remote->serving());
    ASSERT_EQ(second.messages->shown.size(), 1u);
    EXPECT_TRUE(
        second.messages->shown[0].text.startsWith(QStringLiteral("Программа уже запущена! ")));
    EXPECT_TRUE(doubles_.remote->serving());

    run({QStringLiteral("--toggle")});
    EXPECT_TRUE(shown());
    EXPECT_EQ(secondForm.Left(), 1 - secondForm.Width());
    secondForm.FormDestroy();
}

TEST_F(Commands, ACommandAfterTheWindowIsGoneIsDropped) {
    startServing();
    ASSERT_EQ(other_.send(RemoteCommand::Toggle), RemoteCommands::Delivery::Delivered);
    // The command is queued; the window ends before it arrives.
    stop();
    EXPECT_FALSE(doubles_.remote->onCommand);
    settle();
}

}  // namespace
}  // namespace memlet::testing
