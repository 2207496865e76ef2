// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A decimal field with arrows that keeps the full value it was given.
//
// The field shows its value rounded to `displayed_decimals` decimals but keeps
// it to 15 decimals, as a decimal number converted from a double would: a
// typed 0.75 is shown as "0.8" and read back as 0.75. Any text can be typed;
// it is taken over when the field is left, an arrow is used or
// interpretText() is called:
//   - a number ('.' or ',' as the decimal separator) becomes the value,
//     clamped to the bounds;
//   - a text that is no number leaves the value as it was;
//   - the shown text of the present value leaves the value as it was, so
//     reading the field twice never replaces 0.75 by 0.8.
// Arrow steps are rounded to 15 decimals too, so 0.7 + 0.1 gives 0.8.
//
// Owned by its parent widget, like any Qt widget.
#pragma once

#include <QDoubleSpinBox>
#include <QString>
#include <QValidator>

class NumericUpDown : public QDoubleSpinBox {
    Q_OBJECT

  public:
    explicit NumericUpDown(QWidget* parent = nullptr);

    // How many decimals the field shows; the value keeps 15.
    void setDisplayedDecimals(int decimals);

    void stepBy(int steps) override;

  protected:
    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

  private:
    int displayed_decimals_ = 0;
};
