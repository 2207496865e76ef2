// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/NOD.h"

NOD::NOD(VVS*& first, Graphics& Canvas_, double tryck_, bool typ, const char* namn_, int x_, int y_)
    : VVS(first, Canvas_, namn_, x_, y_), tryck(tryck_), reglerbar(typ) {}

void NOD::rita() {
    // Offset by the radius 5, so the circle centres on (x, y).
    Canvas.DrawEllipse(Pen(Color::Red()), x - 5, y - 5, 10, 10);
    rita_namn(5, -30);
}

void NOD::dynamik(double) {
    // Flows posted to a free node after this call count toward the next step, as step() ends by
    // clearing the sum.
    step();
}

void NOD::display() {
    refresh_label(0, old_buf, 5, 20, "Tryck : %.1f", tryck);
}
