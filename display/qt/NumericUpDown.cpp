// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display/qt/NumericUpDown.h"

#include <QLocale>
#include <cmath>

namespace {

// The decimals a value keeps: what a decimal number holds of a double.
constexpr int kStoredDecimals = 15;

}  // namespace

NumericUpDown::NumericUpDown(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(kStoredDecimals);
    // Typed text is taken over when the field is left or read, not at every
    // keystroke, so a half-typed number never moves the value.
    setKeyboardTracking(false);
}

void NumericUpDown::setDisplayedDecimals(int decimals) {
    displayed_decimals_ = decimals;
    // Redisplay the present value with the new number of decimals.
    setValue(value());
}

void NumericUpDown::stepBy(int steps) {
    QDoubleSpinBox::stepBy(steps);
    // setValue rounds to the kept decimals: 0.7 + 0.1 becomes exactly 0.8.
    setValue(value());
}

QValidator::State NumericUpDown::validate(QString&, int&) const {
    // Every text may be typed; valueFromText decides what it means.
    return QValidator::Acceptable;
}

double NumericUpDown::valueFromText(const QString& text) const {
    const QString trimmed = text.trimmed();
    if (trimmed == textFromValue(value())) {
        return value();
    }
    QString c_text = trimmed;
    c_text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double tal = QLocale::c().toDouble(c_text, &ok);
    if (!ok || !std::isfinite(tal)) {
        return value();
    }
    // The range clamps a value out of bounds when it is set.
    return tal;
}

QString NumericUpDown::textFromValue(double v) const {
    return QLocale::c().toString(v, 'f', displayed_decimals_);
}
