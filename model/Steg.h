// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulation step: one walk of the chain from its head.
#pragma once

#include <cstdint>

class VVS;

// The plant's step rate, written here and nowhere else. The window's timer
// period in milliseconds: the plant advances by this much plant time at
// every step, wherever it is stepped.
inline constexpr int kTickIntervalMs = 200;
static_assert(1000 % kTickIntervalMs == 0, "a second is a whole number of steps");
// Steps in a second of plant time: five.
inline constexpr std::uint64_t kStepsPerSecond = 1000 / kTickIntervalMs;

// The step length in seconds for a timer interval in milliseconds:
// interval * 0.001 in double precision (200 ms gives the double 0.2).
constexpr double steglangd(int interval_ms) {
    return static_cast<double>(interval_ms) * 0.001;
}

// One step: for each component from the head, display() and then
// dynamik(dt), each component finished before the next is begun. Every
// label therefore shows the state at the end of the previous step.
void simuleringssteg(VVS* first, double dt);

// The same step without refreshing any label, for stepping without a window.
// Labels change no state, so the plant evolves exactly as with display().
void dynamiksteg(VVS* first, double dt);

// Refreshes every component's labels from its values as they stand, without
// stepping: what a step's display() calls would draw.
void refresh_labels(VVS* first);

// Draws every component's labels anew, changed or not (see
// VVS::set_redraw_every_label()).
void redraw_labels(VVS* first);
