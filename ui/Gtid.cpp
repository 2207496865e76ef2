// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Gtid.h"

#include <utility>

namespace ui {

// Builds the widgets first, then puts the present constant in the field, because
// InitializeComponent() creates gt_updown and leaves it at 0.1. The value goes back to the caller
// only through set_gt, which OK_button_Click() calls; Cancel_button_Click() just closes.
Gtid::Gtid(double gt, std::function<void(double)> set_gt_, QWidget* parent)
    : QDialog(parent), set_gt(std::move(set_gt_)) {
    InitializeComponent();
    gt_updown->setValue(gt);
}

void Gtid::InitializeComponent() {
    OK_button = skapa_knapp(this, "OK_button", QStringLiteral("OK"), QRect(24, 72, 48, 23));
    connect(OK_button, &QPushButton::clicked, this, &Gtid::OK_button_Click);
    Cancel_button =
        skapa_knapp(this, "Cancel_button", QStringLiteral("Cancel"), QRect(112, 72, 48, 23));
    connect(Cancel_button, &QPushButton::clicked, this, &Gtid::Cancel_button_Click);

    gt_updown = new NumericUpDown(this);
    gt_updown->setObjectName(QStringLiteral("gt_updown"));
    gt_updown->setGeometry(50, 20, 40, 20);
    // In full strokes per second: at 0.1 a full stroke takes 10 s, at 1.0 it takes 1 s.
    gt_updown->setRange(0.1, 1.0);
    gt_updown->setSingleStep(0.1);
    gt_updown->setDisplayedDecimals(1);
    gt_updown->setValue(0.1);

    setTabOrder(OK_button, Cancel_button);
    setTabOrder(Cancel_button, gt_updown);

    setObjectName(QStringLiteral("Gtid"));
    resize(176, 109);
    move(20, 30);
    setWindowTitle(QStringLiteral("Ändra gångtidskonstant"));
}

// The button belongs to `parent`, so callers must not delete it.
QPushButton* Gtid::skapa_knapp(QWidget* parent, const char* namn, const QString& text,
                               const QRect& geometri) {
    auto* knapp = new QPushButton(text, parent);
    knapp->setObjectName(QLatin1String(namn));
    knapp->setGeometry(geometri);
    // A dialog's buttons would otherwise answer Enter.
    knapp->setAutoDefault(false);
    knapp->setDefault(false);
    return knapp;
}

void Gtid::OK_button_Click() {
    // Closing only hides the dialog: exec() returns after this handler does, so the field and
    // set_gt can still be used below.
    close();
    // Take over text typed but not yet read.
    gt_updown->interpretText();
    set_gt(gt_updown->value());
}

void Gtid::Cancel_button_Click() {
    close();
}

}  // namespace ui
