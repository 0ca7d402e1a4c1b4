// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace memlet {

// The one error type of the program: an operation that fails throws it with the user-facing
// message; the handler guard shows it in the error box and the program goes on.
class Error final : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace memlet
