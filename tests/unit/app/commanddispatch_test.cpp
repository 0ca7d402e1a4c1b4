// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commanddispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/remotecommands.h"

namespace memlet {
namespace {

// A bus that answers as told and records what was sent.
class ScriptedRemote final : public RemoteCommands {
  public:
    // Returned by send() until a test changes it, so it must be set before the command is
    // dispatched. The default suits tests that look only at what was sent.
    Delivery answer = Delivery::Delivered;
    // Kept in the order of the calls, so a test can check the number of commands and their
    // sequence.
    std::vector<RemoteCommand> sent;
    bool serve() override { return true; }
    Delivery send(RemoteCommand command) override {
        sent.push_back(command);
        return answer;
    }
    // A fixed word that the first test looks for in the message: finding it there shows that the
    // reason given by the bus was passed on to the user.
    QString lastFailure() const override { return QStringLiteral("why"); }
};

using D = RemoteCommands::Delivery;

// A table of three commands against four answers. Each row runs the real parser and then the
// dispatcher, so a change in either can break it.
TEST(CommandDispatch, EachCommandAndEachAnswerOfTheBus) {
    struct Row {
        const char* arg;
        D answer;
        // Empty when the program should go on and start; a number when it should end with that
        // exit code.
        std::optional<int> exitCode;
        bool showAtStart;
        // Whether a message is expected. It goes with every failure to reach the bus or the
        // running copy, even where the program still starts.
        bool says;
    };
    for (const Row& r : {
             Row{"--toggle", D::Delivered, 0, false, false},
             Row{"--show", D::Delivered, 0, false, false},
             Row{"--hide", D::Delivered, 0, false, false},
             // No copy: toggle and show start this one shown; hide has nothing to do.
             Row{"--toggle", D::NoCopy, std::nullopt, true, false},
             Row{"--show", D::NoCopy, std::nullopt, true, false},
             Row{"--hide", D::NoCopy, 0, false, false},
             // No bus: starting is still right; a hide that could not be sent is a failure.
             Row{"--toggle", D::NoBus, std::nullopt, true, true},
             Row{"--show", D::NoBus, std::nullopt, true, true},
             Row{"--hide", D::NoBus, 1, false, true},
             // A copy that does not take the command is never reported as done.
             Row{"--toggle", D::Failed, 1, false, true},
             Row{"--show", D::Failed, 1, false, true},
             Row{"--hide", D::Failed, 1, false, true},
         }) {
        // A new bus for every row: the count of sent commands below would otherwise include those
        // of earlier rows.
        ScriptedRemote remote;
        remote.answer = r.answer;
        const Dispatch d = dispatchCommand(parseCommandLine({QString::fromLatin1(r.arg)}), remote);
        const std::string name = std::string(r.arg) + " answer " + std::to_string(int(r.answer));
        EXPECT_EQ(d.exitCode, r.exitCode) << name;
        EXPECT_EQ(d.showAtStart, r.showAtStart) << name;
        EXPECT_EQ(!d.message.isEmpty(), r.says) << name;
        if (r.says) {
            EXPECT_TRUE(d.message.contains(QStringLiteral("why"))) << name;
        }
        // One attempt and no second try, also when the bus answered with a failure.
        ASSERT_EQ(remote.sent.size(), 1u) << name;
    }
}

// One bus takes all three commands, so the comparison covers their order as well as their values.
TEST(CommandDispatch, TheCommandSentIsTheOneAsked) {
    ScriptedRemote remote;
    for (const char* arg : {"--toggle", "--show", "--hide"})
        dispatchCommand(parseCommandLine({QString::fromLatin1(arg)}), remote);
    EXPECT_EQ(remote.sent,
              (std::vector{RemoteCommand::Toggle, RemoteCommand::Show, RemoteCommand::Hide}));
}

// The bus is shared by the three calls, so the one check at the end shows that none of them sent
// anything.
TEST(CommandDispatch, APlainStartAndErrorsSendNothing) {
    ScriptedRemote remote;
    const Dispatch plain = dispatchCommand(parseCommandLine({QStringLiteral("work")}), remote);
    EXPECT_FALSE(plain.exitCode);
    EXPECT_FALSE(plain.showAtStart);
    const Dispatch bad = dispatchCommand(parseCommandLine({QStringLiteral("--togle")}), remote);
    // A command line that cannot be understood ends with 2, apart from the 1 used when a command
    // could not be delivered.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.message.contains(QStringLiteral("--togle")));
    const Dispatch help = dispatchCommand(parseCommandLine({QStringLiteral("--help")}), remote);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(remote.sent.empty());
}

}  // namespace
}  // namespace memlet
