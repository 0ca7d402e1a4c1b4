// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/foldernamevalidator.h"

#include <algorithm>

#include "notes/store/notename.h"

namespace memlet {

// Searches the whole text for one forbidden character and never answers Intermediate; empty text
// holds none and is Acceptable.
QValidator::State FolderNameValidator::validate(QString& input, int&) const {
    return std::any_of(input.cbegin(), input.cend(), isForbiddenInFileName) ? Invalid : Acceptable;
}

}  // namespace memlet
