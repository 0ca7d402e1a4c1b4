// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace memlet {

// Refuses any edit of the data folder field that would put one of the characters no file name
// may hold (isForbiddenInFileName) into it, a paste or a drop as much as a key: the folder stays
// a folder inside the program's folder. Text set by the program is not validated.
class FolderNameValidator final : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace memlet
