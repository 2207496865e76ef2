// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/VENTIL.h"

#include "model/NOD.h"
#include "model/Texter.h"
#include "model/Tvaport.h"

VENTIL::VENTIL(VVS*& first, Graphics& Canvas_, double adm_, double vpos_, const char* namn_, int x_,
               int y_, NOD* in_, NOD* ut_)
    : VVS(first, Canvas_, namn_, x_, y_),
      adm(adm_),
      vpos(vpos_),
      set_vpos(vpos_),
      in(in_),
      ut(ut_) {}

void VENTIL::rita() {
    // A bow-tie: both diagonals of the 30 x 20 box, closed by vertical edges.
    const Pen red(Color::Red());
    Canvas.DrawLine(red, x, y, x + 15, y - 10);
    Canvas.DrawLine(red, x + 15, y - 10, x + 15, y + 10);
    Canvas.DrawLine(red, x + 15, y + 10, x - 15, y - 10);
    Canvas.DrawLine(red, x + 15, y - 10, x - 15, y + 10);
    Canvas.DrawLine(red, x - 15, y + 10, x - 15, y - 10);
    Canvas.DrawLine(red, x - 15, y + 10, x, y);
    rita_namn(-5, -30);
    rita_anslutningar(*in, *ut);
}

void VENTIL::dynamik(double dt) {
    step(dt);
}

double VENTIL::faulty_opening(double dt) {
    // A stuck stem stays; a slow one travels at gt / slowness.
    if (!stuck_) {
        vpos = tvaport::ramp(vpos, set_vpos, slowness_ == 1.0 ? gt : gt / slowness_, dt);
    }
    // A leak passes at least what the opening leak_ would; with none (0),
    // the opening is the stem's.
    return vpos < leak_ ? leak_ : vpos;
}

void VENTIL::display() {
    refresh_label(0, old_buf1, -25, 25, "vpos : %.1f", vpos);
    refresh_label(1, old_buf2, -25, 40, texter::kFlode, flode);
    refresh_label(2, old_buf3, -25, 55, "gt : %.1f", gt);
}

VVS* VENTIL::klick(int mx, int my) {
    if (x - 15 < mx && mx < x + 15 && y - 10 < my && my < y + 10) {
        return this;
    }
    return nullptr;
}

void VENTIL::open() {
    set_vpos = 1.0;
}

void VENTIL::close() {
    set_vpos = 0.0;
}

void VENTIL::set_gt(double gt_) {
    gt = gt_;
}

double VENTIL::get_gt() const {
    return gt;
}
