// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

namespace memlet {

// A spin box without bounds for a font size: digits and a leading minus only; an empty box or
// a lone minus counts as 0. Arrows and the wheel step by 1.
class SizeSpinBox final : public QSpinBox {
    Q_OBJECT
  public:
    explicit SizeSpinBox(QWidget* parent);

    // The box's number for `text`: 0 when it is empty or not a whole number.
    static int valueOf(const QString& text);

  signals:
    // Every change of the text, typed or set, once each. The spin box itself reports only
    // changes of its value, and its text field only the typed ones.
    void sizeTextChanged(const QString& text);

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;

  private:
    void textMayHaveChanged();

    QString last_;
};

}  // namespace memlet
