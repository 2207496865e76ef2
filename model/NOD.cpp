// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NOD.h"

NOD::NOD(VVS*& first, Graphics& Canvas_, double tryck_, bool typ, const char* namn_, int x_, int y_)
    : VVS(first, Canvas_, namn_, x_, y_), tryck(tryck_), reglerbar(typ) {}

void NOD::rita() {
    Canvas.DrawEllipse(Pen(Color::Red()), x - 5, y - 5, 10, 10);
    rita_namn(5, -30);
}

void NOD::dynamik(double) {
    step();
}

void NOD::display() {
    refresh_label(old_buf, 5, 20, "Tryck : %.1f", shown(0, tryck));
}

void NOD::satt_tillstand(double tryck_, double k_tal_, double i_fak_, double gammalt_summaflode_) {
    tryck = tryck_;
    k_tal = k_tal_;
    i_fak = i_fak_;
    gammalt_summaflode = gammalt_summaflode_;
}
