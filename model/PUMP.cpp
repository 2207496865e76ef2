// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/PUMP.h"

#include <cmath>

#include "model/NOD.h"
#include "model/Texter.h"
#include "model/Tvaport.h"

PUMP::PUMP(VVS*& first, Graphics& Canvas_, double speed_, const char* namn_, int x_, int y_,
           NOD* in_, NOD* ut_)
    : VVS(first, Canvas_, namn_, x_, y_), speed(speed_), set_speed(speed_), in(in_), ut(ut_) {}

void PUMP::rita() {
    // A circle with an arrow that always points to the right.
    const Pen red(Color::Red());
    Canvas.DrawEllipse(red, x - 20, y - 20, 40, 40);
    Canvas.DrawLine(red, x - 15, y, x + 15, y);
    Canvas.DrawLine(red, x + 15, y, x + 10, y - 5);
    Canvas.DrawLine(red, x + 15, y, x + 10, y + 5);
    rita_namn(-5, -35);
    rita_anslutningar(*in, *ut);
}

void PUMP::dynamik(double dt) {
    step(dt);
}

void PUMP::faulty_step(double dt) {
    // A tripped pump runs down as if stopped, whatever it was commanded; a
    // worn one delivers wear_ of the curve's flow.
    speed = tvaport::ramp(speed, tripped_ ? 0.0 : set_speed, gt, dt);
    double flow = curve_flow();
    if (wear_ != 1.0) {
        flow = flow * wear_;
    }
    flode = tvaport::bokfor(flow, *in, *ut);
}

void PUMP::display() {
    refresh_label(0, old_buf1, -25, 25, "speed : %.1f", speed);
    refresh_label(1, old_buf2, -25, 40, texter::kFlode, flode);
    refresh_label(2, old_buf3, -25, 55, "gt : %.1f", gt);
}

VVS* PUMP::klick(int mx, int my) {
    if (x - 20 < mx && mx < x + 20 && y - 20 < my && my < y + 20) {
        return this;
    }
    return nullptr;
}

void PUMP::open() {
    set_speed = 1.0;
}

void PUMP::close() {
    set_speed = 0.0;
}

bool PUMP::is_pump() const {
    return true;
}

void PUMP::set_gt(double gt_) {
    gt = gt_;
}

double PUMP::get_gt() const {
    return gt;
}
