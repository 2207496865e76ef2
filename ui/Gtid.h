// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The travel-time dialog: edits the travel-time constant of one valve or of
// the pump.
//
// Shown modally by the menu command and dropped when it closes. OK hands the
// field's value (0.1 to 1.0, full strokes per second) to `set_gt`, which
// gives the component the command that sets it and logs the change; Cancel,
// Escape and the close box change nothing. Enter presses no button.
//
// Lifetime: the buttons and the field are the dialog's children.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <functional>

#include "display/qt/NumericUpDown.h"

namespace ui {

class Gtid : public QDialog {
    Q_OBJECT

  public:
    // `gt`: the component's present constant, within 0.1 to 1.0; `set_gt`
    // is called with the new one on OK.
    Gtid(double gt, std::function<void(double)> set_gt, QWidget* parent = nullptr);

  private:
    void InitializeComponent();
    static QPushButton* skapa_knapp(QWidget* parent, const char* namn, const QString& text,
                                    const QRect& geometri);

    void OK_button_Click();
    void Cancel_button_Click();

    QPushButton* OK_button = nullptr;
    QPushButton* Cancel_button = nullptr;
    NumericUpDown* gt_updown = nullptr;
    std::function<void(double)> set_gt;
};

}  // namespace ui
