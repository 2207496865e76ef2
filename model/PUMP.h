// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The circulation pump: a two-port element whose speed follows its command
// at the travel-time constant and whose flow follows the pump curve.
#pragma once

#include <cmath>

#include "model/Tvaport.h"
#include "model/VVS.h"

class PUMP : public VVS {
  public:
    // `speed`: initial speed, also the initial command. The nodes must
    // outlive the pump.
    PUMP(VVS*& first, Graphics& Canvas, double speed, const char* namn, int x, int y, NOD* in,
         NOD* ut);

    void rita() override;
    // Ramps the speed, then computes and posts the flow of this step.
    void dynamik(double dt) override;
    // The same step, inline and not virtual: a walk that knows the
    // component's type (Kretslopp::step) compiles it into its own body.
    void step(double dt);
    void display() override;
    VVS* klick(int mx, int my) override;
    // Start / stop; the speed follows in the steps after. Nothing is
    // written: the runner that gave the command logs it.
    void open() override;
    void close() override;
    bool is_pump() const override;
    // Stores the new constant, which the next step travels at.
    void set_gt(double gt) override;
    double get_gt() const override;

    // Malfunctions (see Malfunction.h): tripped, it runs down and cannot
    // run; worn, it delivers `wear` of its flow (1: as new).
    bool is_tripped() const { return tripped_; }
    void set_tripped(bool tripped) {
        tripped_ = tripped;
        note_faults();
    }
    double get_wear() const { return wear_; }
    void set_wear(double wear) {
        wear_ = wear;
        note_faults();
    }
    // Drops the command to run, as no command does: after a trip, the pump
    // stays stopped until someone starts it.
    void forget_command() { set_speed = 0.0; }

  private:
    // The table of plant values reads and sets the state fields, and so do
    // the tests (ComponentTestAccess, under tests/) of a component on its own.
    friend struct PlantValueAccess;
    friend struct ComponentTestAccess;

    // The pump curve at full speed and full inlet pressure, in the head
    // H = ut - in the pump works against:
    //   flode = (b - sqrt(H)) * a    (H >= 0),
    //   flode = (b + sqrt(-H)) * a   (H < 0, the outlet lower than the inlet).
    // `b` is the square root of the shut-off head: against H = b * b the
    // pump delivers nothing, beyond it the water runs back. `a` is the
    // curve's steepness in flow per unit of square-root pressure, so that
    // a * b is the delivery against no head.
    static constexpr double kCurveSteepness = 5.0;
    static constexpr double kShutOffHeadRoot = 10.0;
    // The inlet pressure from which the pump is no longer throttled.
    static constexpr double kFullInletPressure = 1.0;
    double a = kCurveSteepness;
    double b = kShutOffHeadRoot;
    double speed;
    double set_speed;
    double gt = 0.5;
    double flode = 0.0;
    bool tripped_ = false;
    double wear_ = 1.0;
    bool faulty_ = false;  // tripped or worn
    void note_faults() { faulty_ = tripped_ || wear_ != 1.0; }
    // The flow of the pump curve (see `a` and `b`) at the present speed,
    // scaled by the inlet factor: what a sound pump delivers.
    double curve_flow() const;
    // The step of a tripped or worn pump; out of line, as a sound pump
    // never needs it.
    void faulty_step(double dt);
    NOD* in;
    NOD* ut;
    std::string old_buf1;
    std::string old_buf2;
    std::string old_buf3;
};

inline double PUMP::curve_flow() const {
    // A low inlet pressure throttles the pump in proportion: the factor is
    // the inlet pressure, full from kFullInletPressure up.
    double f = in->get_tryck();
    if (f > kFullInletPressure) {
        f = kFullInletPressure;
    }
    const double dp = in->get_tryck() - ut->get_tryck();
    if (dp >= 0.0) {
        return ((b + std::sqrt(dp)) * a) * speed * f;
    }
    return ((b - std::sqrt(-dp)) * a) * speed * f;
}

inline void PUMP::step(double dt) {
    if (faulty_) [[unlikely]] {
        faulty_step(dt);
        return;
    }
    speed = tvaport::ramp(speed, set_speed, gt, dt);
    flode = tvaport::bokfor(curve_flow(), *in, *ut);
}
