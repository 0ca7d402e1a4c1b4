// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/foldernamevalidator.h"

#include <algorithm>

namespace memlet {

bool isRefusedInFolderName(QChar c) {
    static const QString refused = QStringLiteral("*/:<>?\\|");
    return refused.contains(c);
}

QValidator::State FolderNameValidator::validate(QString& input, int&) const {
    return std::any_of(input.cbegin(), input.cend(), isRefusedInFolderName) ? Invalid : Acceptable;
}

}  // namespace memlet
