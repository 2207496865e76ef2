// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A valve: a two-port element whose opening follows its command at the
// travel-time constant and scales the signed square-root flow law.
#pragma once

#include "model/Tvaport.h"
#include "model/VVS.h"

class VENTIL : public VVS {
  public:
    // `adm`: flow per unit of opening per square root of pressure difference;
    // `vpos`: initial opening, also the initial command. The nodes must
    // outlive the valve.
    VENTIL(VVS*& first, Graphics& Canvas, double adm, double vpos, const char* namn, int x, int y,
           NOD* in, NOD* ut);

    void rita() override;
    // Ramps the opening, then computes and posts the flow of this step.
    void dynamik(double dt) override;
    // The same step, inline and not virtual: a walk that knows the
    // component's type (Kretslopp::step) compiles it into its own body.
    void step(double dt);
    void display() override;
    VVS* klick(int mx, int my) override;
    // Command full opening / closing; the opening follows in the steps
    // after. Nothing is written: the runner that gave the command logs it.
    void open() override;
    void close() override;
    // Stores the new constant, which the next step travels at.
    void set_gt(double gt) override;
    double get_gt() const override;

    // Malfunctions (see Malfunction.h): a stuck stem, a leak that passes at
    // least what the opening `leak` would (0: none), travel `slowness` times
    // slower (1: normal speed).
    bool is_stuck() const { return stuck_; }
    void set_stuck(bool stuck) {
        stuck_ = stuck;
        note_faults();
    }
    double get_leak() const { return leak_; }
    void set_leak(double leak) {
        leak_ = leak;
        note_faults();
    }
    // Slow is a malfunction of its own even at a slowness of 1, which moves
    // as fast as a sound valve: what is active is what was started.
    bool is_slow() const { return slow_; }
    double get_slowness() const { return slowness_; }
    void set_slow(bool slow, double slowness) {
        slow_ = slow;
        slowness_ = slow ? slowness : 1.0;
        note_faults();
    }

  private:
    // The table of plant values reads and sets the state fields, and so do
    // the tests (ComponentTestAccess, under tests/) of a component on its own.
    friend struct PlantValueAccess;
    friend struct ComponentTestAccess;

    double adm;
    double vpos;
    double set_vpos;
    double gt = 0.5;
    double flode = 0.0;
    bool stuck_ = false;
    double leak_ = 0.0;
    bool slow_ = false;
    double slowness_ = 1.0;
    bool faulty_ = false;  // any of the three above
    void note_faults() { faulty_ = stuck_ || leak_ != 0.0 || slow_; }
    // Moves the stem as the active malfunctions let it and returns the
    // opening that passes flow; out of line, as a sound valve never needs it.
    double faulty_opening(double dt);
    NOD* in;
    NOD* ut;
    std::string old_buf1;
    std::string old_buf2;
    std::string old_buf3;
};

inline void VENTIL::step(double dt) {
    // A valve without a malfunction ramps at gt and passes flow at its
    // opening: one test of a flag, and no division.
    double opening;
    if (faulty_) [[unlikely]] {
        opening = faulty_opening(dt);
    } else {
        vpos = tvaport::ramp(vpos, set_vpos, gt, dt);
        opening = vpos;
    }
    const double dp = in->get_tryck() - ut->get_tryck();
    flode = tvaport::rotlag(adm * opening, dp);
    flode = tvaport::bokfor(flode, *in, *ut);
}
