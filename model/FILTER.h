// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The self-cleaning filter: a two-port element whose cleanliness `vpos`
// scales its flow. Forward flow fouls it, reverse flow cleans it; below half
// cleanliness it blinks a warning, and it runs a backflush on its own by
// commanding three valves.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/Tvaport.h"
#include "model/VVS.h"

class VENTIL;

class FILTER : public VVS {
  public:
    // `adm`: admittance of the clean filter. `v2` is the valve in front of
    // the filter, `v4` the bypass around it and `v5` the flush outlet; nodes
    // and valves must outlive the filter.
    FILTER(VVS*& first, Graphics& Canvas, double adm, const char* namn, int x, int y, NOD* in,
           NOD* ut, VENTIL* v2, VENTIL* v4, VENTIL* v5);

    void rita() override;
    // Flow, fouling or cleaning, the warning blink and the backflush
    // transitions; works per step and ignores dt.
    void dynamik(double dt) override;
    // The same step, inline and not virtual: a walk that knows the
    // component's type (Kretslopp::step) compiles it into its own body.
    void step();
    void display() override;

    // The filter's rates and thresholds, all on the cleanliness `vpos`
    // (1.0 clean, 0.0 fully fouled).
    //
    // Each step forward flow lowers the cleanliness by flode * kFoulingRate;
    // reverse flow raises it by -flode * kCleaningRate, ten times faster.
    static constexpr double kFoulingRate = 0.0001;
    static constexpr double kCleaningRate = 0.001;
    // Below this cleanliness the warning blinks; above it the warning is
    // erased; at exactly this value it is left as it stands.
    static constexpr double kWarningThreshold = 0.5;
    // The backflush starts below kBackflushStart and ends above
    // kBackflushEnd, so that it runs until the filter is nearly clean.
    static constexpr double kBackflushStart = 0.2;
    static constexpr double kBackflushEnd = 0.99;

    // Malfunctions (see Malfunction.h): fouling `factor` times as fast (1:
    // normal), and the automatic backflush blocked from starting.
    // Fast fouling is a malfunction of its own even at a factor of 1.
    bool is_fouling_fast() const { return fouling_fast_; }
    double get_fouling_factor() const { return fouling_; }
    void set_fouling(bool fast, double factor) {
        fouling_fast_ = fast;
        fouling_ = fast ? factor : 1.0;
        fouling_rate_ = fouling_ == 1.0 ? kFoulingRate : kFoulingRate * fouling_;
    }
    bool is_backflush_blocked() const { return backflush_blocked_; }
    void set_backflush_blocked(bool blocked) { backflush_blocked_ = blocked; }

    // A command the backflush gave: the valve, and whether it was opened.
    struct ValveCommand {
        VENTIL* valve;
        bool open;
    };
    // The three commands of the backflush's last start or end, in the order
    // given; null valves before the first.
    const std::array<ValveCommand, 3>& last_backflush_commands() const { return backflush_; }
    // How often the backflush started or ended since the filter was built:
    // a change across a step tells that the step gave the commands above.
    std::uint64_t backflush_count() const { return backflush_count_; }

  private:
    // The table of plant values reads and sets the state fields, and so do
    // the tests (ComponentTestAccess, under tests/) of a component on its own.
    friend struct PlantValueAccess;
    friend struct ComponentTestAccess;

    // The warning's two colours: shown, and erased into the background.
    static constexpr Color kWarningColour = Color::Red();
    static constexpr Color kBackgroundColour = Color::LightGray();
    // Draws the warning in `farg` and tells the labels; by reference, since a
    // three-byte colour passed by value is packed through memory on every call.
    void rita_varning(const Color& farg);
    // Gives `commands` in their order and remembers them.
    void command_backflush(const std::array<ValveCommand, 3>& commands);

    double adm;
    double vpos = 1.0;
    double flode = 0.0;
    NOD* in;
    NOD* ut;
    VENTIL* v2;
    VENTIL* v4;
    VENTIL* v5;
    bool autorens = false;
    bool bytt = false;
    bool fouling_fast_ = false;
    double fouling_ = 1.0;
    // The fouling per unit of forward flow: kFoulingRate, times fouling_
    // when that is not 1; worked out when the factor is set, not each step.
    double fouling_rate_ = kFoulingRate;
    bool backflush_blocked_ = false;
    std::array<ValveCommand, 3> backflush_{};
    std::uint64_t backflush_count_ = 0;
    std::string old_buf1;
    std::string old_buf2;
    // The box of the warning's text, asked of the surface at its first draw.
    std::optional<PixelBox> warning_box_;
};

inline void FILTER::step() {
    const double dp = in->get_tryck() - ut->get_tryck();
    flode = tvaport::rotlag(adm * vpos, dp);
    flode = tvaport::bokfor(flode, *in, *ut);

    // Forward flow fouls; reverse flow cleans ten times faster.
    if (flode >= 0.0) {
        vpos = vpos - flode * fouling_rate_;
    } else {
        vpos = vpos - flode * kCleaningRate;
    }
    if (vpos > 1.0) {
        vpos = 1.0;
    } else if (vpos < 0.0) {
        vpos = 0.0;
    }

    // The warning blinks while below the threshold; exactly at it, it is
    // left as it stands. Above it the warning is erased every step; stepped
    // without a window, it is not even built.
    if (vpos < kWarningThreshold || vpos > kWarningThreshold) {
        const bool visas = vpos < kWarningThreshold && !bytt;
        if (Canvas.draws()) {
            rita_varning(visas ? kWarningColour : kBackgroundColour);
        }
        bytt = visas;
    }

    if (vpos < kBackflushStart && !autorens && !backflush_blocked_) {
        command_backflush({{{v4, true}, {v5, true}, {v2, false}}});
        autorens = true;
    } else if (vpos > kBackflushEnd && autorens) {
        command_backflush({{{v2, true}, {v4, false}, {v5, false}}});
        autorens = false;
    }
}
