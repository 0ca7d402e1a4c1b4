// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace memlet {

// The eight characters a data folder's name may not hold.
bool isRefusedInFolderName(QChar c);

// Refuses any edit of the data folder field that would put one of the eight characters into
// it, a paste or a drop as much as a key: the folder stays a folder inside the program's
// folder. Text set by the program is not validated.
class FolderNameValidator final : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace memlet
