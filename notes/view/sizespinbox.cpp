// SPDX-License-Identifier: GPL-3.0-or-later
#include "notes/view/sizespinbox.h"

#include <QLineEdit>
#include <limits>

namespace memlet {

SizeSpinBox::SizeSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setSingleStep(1);
    setAccelerated(false);
    last_ = lineEdit()->text();
    connect(lineEdit(), &QLineEdit::textChanged, this, &SizeSpinBox::textMayHaveChanged);
    connect(this, &QSpinBox::textChanged, this, &SizeSpinBox::textMayHaveChanged);
}

void SizeSpinBox::textMayHaveChanged() {
    const QString text = lineEdit()->text();
    if (text == last_) return;
    last_ = text;
    emit sizeTextChanged(text);
}

int SizeSpinBox::valueOf(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

QValidator::State SizeSpinBox::validate(QString& input, int&) const {
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && !(i == 0 && c == QLatin1Char('-'))) return QValidator::Invalid;
    }
    if (input.isEmpty() || input == QLatin1String("-")) return QValidator::Acceptable;
    // The box holds an int: a digit that would overflow it is refused like any other.
    bool ok = false;
    input.toInt(&ok, 10);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

int SizeSpinBox::valueFromText(const QString& text) const { return valueOf(text); }

// An empty box stays empty when it loses the focus: it already counts as 0.
void SizeSpinBox::fixup(QString&) const {}

}  // namespace memlet
