// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NOD.h"

#include <cmath>

namespace {

// The free node's pressure solver is an integrator on the step's net inflow
// `s` whose gain `k_tal` adapts from step to step:
//   i_fak  <- i_fak + k_tal * s
//   tryck  <- i_fak + k_tal * s * kProportionalShare
// so the pressure is the integral plus a quarter of this step's increment.
// The values below are part of the plant's arithmetic: each result depends
// on them to the bit.

// Net inflows whose magnitude is at most this leave the gain as it stands.
constexpr double kAdaptGate = 0.1;
// When the net inflow changed sign and grew (an overshoot that swings), the
// gain shrinks by this factor.
constexpr double kGainShrink = 0.8;
// Otherwise the gain grows by this factor: 5 % a step.
constexpr double kGainGrowth = 1.05;
// The gain is capped so that one step's increment k_tal * |s| stays at most
// this fraction of the present pressure.
constexpr double kMaxStepShareOfPressure = 0.8;
// The gain's floor; it is applied after the cap and wins over it.
constexpr double kMinGain = 0.0001;
// The share of this step's increment added on top of the integral: the
// solver's proportional part.
constexpr double kProportionalShare = 0.25;
// The pressure never falls below this; the integral itself is not floored.
constexpr double kMinPressure = 0.001;

}  // namespace

NOD::NOD(VVS*& first, Graphics& Canvas_, double tryck_, bool typ, const char* namn_, int x_, int y_)
    : VVS(first, Canvas_, namn_, x_, y_), tryck(tryck_), reglerbar(typ) {}

void NOD::rita() {
    Canvas.DrawEllipse(Pen(Color::Red()), x - 5, y - 5, 10, 10);
    rita_namn(5, -30);
}

void NOD::dynamik(double) {
    if (reglerbar) {
        const double s = summaflode;
        const double s0 = gammalt_summaflode;
        if (std::fabs(s) > kAdaptGate) {
            // Shrink the gain when the net inflow changed sign and grew,
            // otherwise grow it; cap the increment at a share of the
            // pressure; the floor comes last and wins over the cap.
            if (s0 * s < 0.0 && std::fabs(s) > std::fabs(s0)) {
                k_tal = k_tal * kGainShrink;
            } else {
                k_tal = k_tal * kGainGrowth;
            }
            if (std::fabs(s) * k_tal > tryck * kMaxStepShareOfPressure) {
                k_tal = (tryck * kMaxStepShareOfPressure) / std::fabs(s);
            }
            if (k_tal < kMinGain) {
                k_tal = kMinGain;
            }
        }
        i_fak = (k_tal * s) + i_fak;
        tryck = ((k_tal * s) * kProportionalShare) + i_fak;
        if (tryck < kMinPressure) {
            tryck = kMinPressure;
        }
    }
    gammalt_summaflode = summaflode;
    summaflode = 0.0;
}

void NOD::display() {
    refresh_label(old_buf, 5, 20, "Tryck : %.1f", shown(0, tryck));
}
