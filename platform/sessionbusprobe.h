// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace memlet {

// Whether a connection to the session bus comes to an end, connected or refused, within
// timeoutMs. A bus that takes connections and never answers holds whoever connects (Qt's
// accessibility bridge, inside a window's first show()) for minutes. Tried in a child process,
// so that nothing of this one waits on it; call it before the application is built.
bool sessionBusAnswers(int timeoutMs);

}  // namespace memlet
