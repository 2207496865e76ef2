// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/VVXL.h"

#include "model/NOD.h"
#include "model/Texter.h"
#include "model/Tvaport.h"

VVXL::VVXL(VVS*& first, Graphics& Canvas_, double adm_, const char* namn_, int x_, int y_, NOD* in_,
           NOD* ut_)
    : VVS(first, Canvas_, namn_, x_, y_), adm(adm_), in(in_), ut(ut_) {}

void VVXL::rita() {
    // A box with a zig-zag from its top-left to its bottom-left corner.
    const Pen red(Color::Red());
    Canvas.DrawRectangle(red, x - 10, y - 20, 20, 40);
    Canvas.DrawLine(red, x - 10, y - 20, x + 10, y - 10);
    Canvas.DrawLine(red, x + 10, y - 10, x - 10, y);
    Canvas.DrawLine(red, x - 10, y, x + 10, y + 10);
    Canvas.DrawLine(red, x + 10, y + 10, x - 10, y + 20);
    rita_namn(15, -30);
    rita_anslutningar(*in, *ut);
}

void VVXL::dynamik(double) {
    step();
}

void VVXL::display() {
    refresh_label(0, old_buf, 20, 0, texter::kFlodeUtanBlank, flode);
}
