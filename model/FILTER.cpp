// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/FILTER.h"

#include "model/NOD.h"
#include "model/Texter.h"
#include "model/Tvaport.h"
#include "model/VENTIL.h"

// Draws the filter and its warning, passes the virtual dynamik() on to the inline step(), and
// carries out the valve commands that step() gives when a backflush starts or ends. Each warning
// drawn is reported to the labels, so that those it meets are drawn again.
FILTER::FILTER(VVS*& first, Graphics& Canvas_, double adm_, const char* namn_, int x_, int y_,
               NOD* in_, NOD* ut_, VENTIL* v2_, VENTIL* v4_, VENTIL* v5_)
    : VVS(first, Canvas_, namn_, x_, y_), adm(adm_), in(in_), ut(ut_), v2(v2_), v4(v4_), v5(v5_) {}

void FILTER::rita() {
    const Pen red(Color::Red());
    Canvas.DrawRectangle(red, x - 15, y - 10, 30, 20);
    Canvas.DrawLine(red, x + 10, y + 5, x + 10, y - 10);
    Canvas.DrawLine(red, x - 10, y + 5, x - 10, y - 10);
    Canvas.DrawLine(red, x, y - 5, x, y + 10);
    rita_namn(-5, -30);
    rita_anslutningar(*in, *ut);
}

void FILTER::rita_varning(const Color& farg) {
    // Showing and erasing share this text, font and position, so the background colour covers the
    // same pixels as the red.
    const char* const text = "Rensa";
    const Font font = TextFont();
    const auto px = static_cast<float>(x - 5);
    const auto py = static_cast<float>(y - 50);
    Canvas.DrawString(text, font, SolidBrush(farg), px, py);
    if (!warning_box_) {
        warning_box_ = Canvas.TextBox(text, font, px, py);
    }
    // Red or LightGray: any label it meets is touched.
    note_overdrawn(*warning_box_);
}

void FILTER::dynamik(double) {
    step();
}

// step() calls this only when autorens changes, so the valves get one set per start or end, not
// one per step.
void FILTER::command_backflush(const std::array<ValveCommand, 3>& commands) {
    for (const ValveCommand& command : commands) {
        if (command.open) {
            command.valve->open();
        } else {
            command.valve->close();
        }
    }
    backflush_ = commands;
    ++backflush_count_;
}

void FILTER::display() {
    refresh_label(0, old_buf1, -25, 25, "vpos : %.2f", vpos);
    refresh_label(1, old_buf2, -25, 40, texter::kFlode, flode);
}
