// SPDX-License-Identifier: GPL-3.0-or-later
// memlet_autostart_probe register PATH | remove | exists | claim PATH
// The program's XDG autostart backend driven from a shell test; `exists` answers by its exit
// code, `claim` prints what the copy of the program at PATH may do with the entry.
#include <QString>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/autostart.h"

namespace memlet {
std::unique_ptr<Autostart> makeXdgAutostart(const QString& name);
}

int main(int argc, char** argv) {
    auto autostart = memlet::makeXdgAutostart(QStringLiteral("Memlet2"));
    if (argc == 3 && std::strcmp(argv[1], "register") == 0) {
        autostart->registerProgram(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "remove") == 0) {
        autostart->remove();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "exists") == 0) return autostart->exists() ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "claim") == 0) {
        static const char* const owners[] = {"none", "this-copy", "no-program", "another-copy"};
        const memlet::AutostartClaim claim = autostart->claimFor(QString::fromLocal8Bit(argv[2]));
        std::printf("%s %s %s\n", owners[static_cast<int>(claim.owner)],
                    claim.ticked ? "ticked" : "unticked", claim.mayRewrite ? "rewrite" : "keep");
        return 0;
    }
    std::fprintf(stderr, "usage: %s register PATH | remove | exists | claim PATH\n", argv[0]);
    return 2;
}
