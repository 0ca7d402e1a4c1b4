// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace memlet {

// Runs `f` when the scope ends, however it ends (an error included), unless run() ran it first.
// `f` must not throw.
template <class F>
class ScopeExit final {
  public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { run(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void run() noexcept {
        if (!armed_) return;
        armed_ = false;
        f_();
    }

  private:
    F f_;
    bool armed_ = true;
};

}  // namespace memlet
