// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A pressure node: a junction of the pipe network carrying one pressure.
//
// Two-port elements post their flows with add_flode during a step; the
// node's dynamik then solves for a new pressure (free nodes only) and clears
// the sum. A fixed node keeps its pressure and ignores posted flows.
#pragma once

#include <cmath>

#include "model/VVS.h"

class NOD : public VVS {
  public:
    // `tryck`: initial pressure; `typ`: true for a free node.
    NOD(VVS*& first, Graphics& Canvas, double tryck, bool typ, const char* namn, int x, int y);

    void rita() override;
    // The pressure solver; works per step and ignores dt.
    void dynamik(double dt) override;
    // The same step, inline and not virtual: a walk that knows the
    // component's type (Kretslopp::step) compiles it into its own body.
    void step();
    void display() override;

    double get_tryck() const { return tryck; }
    // True for a free node, which solves its pressure; a fixed one keeps it.
    bool is_reglerbar() const { return reglerbar; }
    // Adds a flow (positive into the node) to this step's net inflow; a
    // fixed node ignores it.
    void add_flode(double flode) {
        if (reglerbar) {
            summaflode += flode;
        }
    }

  private:
    // The table of plant values reads and sets the state fields, and so do
    // the tests (ComponentTestAccess, under tests/) of a component on its own.
    friend struct PlantValueAccess;
    friend struct ComponentTestAccess;

    // The free node's pressure solver is an integrator on the step's net
    // inflow `s` whose gain `k_tal` adapts from step to step:
    //   i_fak  <- i_fak + k_tal * s
    //   tryck  <- i_fak + k_tal * s * kProportionalShare
    // so the pressure is the integral plus a quarter of this step's
    // increment. The values below are part of the plant's arithmetic: each
    // result depends on them to the bit.

    // Net inflows whose magnitude is at most this leave the gain as it stands.
    static constexpr double kAdaptGate = 0.1;
    // When the net inflow changed sign and grew (an overshoot that swings),
    // the gain shrinks by this factor.
    static constexpr double kGainShrink = 0.8;
    // Otherwise the gain grows by this factor: 5 % a step.
    static constexpr double kGainGrowth = 1.05;
    // The gain is capped so that one step's increment k_tal * |s| stays at
    // most this fraction of the present pressure.
    static constexpr double kMaxStepShareOfPressure = 0.8;
    // The gain's floor; it is applied after the cap and wins over it.
    static constexpr double kMinGain = 0.0001;
    // The share of this step's increment added on top of the integral: the
    // solver's proportional part.
    static constexpr double kProportionalShare = 0.25;
    // The pressure never falls below this; the integral itself is not floored.
    static constexpr double kMinPressure = 0.001;

    double tryck;
    bool reglerbar;
    double summaflode = 0.0;
    double gammalt_summaflode = 0.0;
    // The solver's integral and adaptive gain as a node is built.
    double i_fak = 0.001;
    double k_tal = 0.05;
    std::string old_buf;
};

inline void NOD::step() {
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
