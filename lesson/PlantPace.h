// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pace of a plant driven by a timer: which ticks take steps at each
// speed, and the steps of one tick taken with or without a lesson. The
// windows' clock and the class server both step their plants through it, so
// that a speed means the same everywhere.
//
// A timer ticks every 200 ms. At x1 a tick is one step; other speeds change
// how many steps a tick takes (one every 4 or 2 ticks, or k per tick), never
// the step's length, so the plant after n steps is the same whatever the
// speed.
#pragma once

#include <array>
#include <cstdint>

#include "runner/PlantRunner.h"

namespace lesson {

class LessonRun;

// A speed: `steps` steps every `ticks` ticks, shown as `label`.
struct Speed {
    int steps;
    int ticks;
    const char* label;
};
inline constexpr std::array<Speed, 7> kSpeeds = {{
    {1, 4, "\u00d70.25"},
    {1, 2, "\u00d70.5"},
    {1, 1, "\u00d71"},
    {2, 1, "\u00d72"},
    {5, 1, "\u00d75"},
    {10, 1, "\u00d710"},
    {50, 1, "\u00d750"},
}};
inline constexpr int kNormalSpeed = 2;

// Which ticks are due to step at one speed.
class PlantPace {
  public:
    int speed_index() const { return speed_; }
    const Speed& speed() const { return kSpeeds[static_cast<std::size_t>(speed_)]; }
    // Runs at kSpeeds[index], the index kept within the list; false if that
    // is the speed already.
    bool set_speed_index(int index);
    // Counts one tick: the steps it is due, 0 at the ticks between two steps
    // at speeds below x1.
    int tick();
    // Starts counting ticks afresh: after a freeze, a new speed, a restore.
    void restart() { phase_ = 0; }

  private:
    int speed_ = kNormalSpeed;
    int phase_ = 0;  // ticks since the last step at speeds below x1
};

// What the steps of one tick did to a lesson.
struct PaceSteps {
    // The lesson asked for a freeze, or ended: the steps stopped there.
    bool stop = false;
    // The lesson's notes or its end changed.
    bool noted = false;
};

// Takes `count` steps of `runner`, with `run` (null: no lesson) called after
// each step; with a lesson, stops early at a freeze it asks for or at its
// end. With `draw`, the labels are drawn as a window's tick draws them: one
// step alone as the window's own step, of several only the last state;
// without, none (a plant without a window).
PaceSteps advance_pace(PlantRunner& runner, LessonRun* run, int count, bool draw);

}  // namespace lesson
