// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant's clock: the window's side of the plant runner. It turns the
// timer's ticks into steps at the chosen speed, runs and freezes, and tells
// the windows through Qt signals what the runner tells it.
//
// The window's timer calls tick() every 200 ms. Running at x1, a tick is one
// step drawn on the surface, exactly as the window has always stepped. Other
// speeds change how many steps a tick takes (one every 4 or 2 ticks, or k
// per tick), never the step length, so the plant after n steps is the same
// whatever the speed; the runner gives every command after its own step.
// The speeds and the steps of a tick are PlantPace's, shared with the class
// server.
//
// A lesson run set on the clock hears every step the clock takes, at every
// speed; a freeze the lesson asks for, or its end, stops the tick's steps
// there and freezes the clock.
//
// Lifetime: the clock refers to the runner, which must outlive it, and to
// the lesson run set, which must be unset before it is destroyed.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

#include "lesson/PlantPace.h"
#include "runner/PlantRunner.h"
#include "ui/PlantControl.h"

namespace lesson {
class LessonRun;
}

namespace ui {

// The plant time of `step` steps as the clock and the windows' lists show
// it, in whole seconds, "m:ss" (plant_clock_text() of PlantTime.h). The
// exact time, with tenths, is ::plant_time_text().
QString plant_time_text(std::uint64_t step);

class PlantClock : public PlantControl, private PlantListener {
    Q_OBJECT

  public:
    // The speeds, as every plant driven by a timer steps (PlantPace.h).
    using Speed = lesson::Speed;
    static constexpr const auto& kSpeeds = lesson::kSpeeds;
    static constexpr int kNormalSpeed = lesson::kNormalSpeed;
    // Starts running at x1.
    explicit PlantClock(PlantRunner& runner, QObject* parent = nullptr);
    ~PlantClock() override;

    PlantRunner& runner() { return runner_; }
    const PlantRunner& runner() const { return runner_; }
    const PlantRunner& plant() const override { return runner_; }

    // The timer's tick: the steps this tick is due, if running. True if the
    // plant stepped (and the surface changed).
    bool tick();
    // Freezes the plant and takes exactly one step, drawn.
    void step_once() override;

    bool running() const override { return running_; }
    void set_running(bool running) override;

    // Runs at kSpeeds[index], the index kept within the list.
    int speed_index() const override { return pace_.speed_index(); }
    void set_speed_index(int index) override;

    // Gives `command` armed for its step if that is still to come
    // (PlantRunner::schedule), else now (PlantRunner::give).
    Status give(const Command& command) override {
        return command.step > runner_.step() ? runner_.schedule(command) : runner_.give(command);
    }
    bool cancel(const Command& command) override { return runner_.cancel(command); }

    // See PlantRunner::restore and reset.
    bool restorable() const override { return true; }
    void restore(const snapshot::PlantState& state) override { runner_.restore(state); }
    void reset() override { runner_.reset(); }

    // Restores the point at `index` of backtrack_points() and freezes; the
    // history and the points after it are dropped.
    Status backtrack_to(std::size_t index) override;

    // The checkpoints, oldest first (see PlantRunner::keep_checkpoint).
    const std::vector<snapshot::PlantState>& checkpoints() const override {
        return runner_.checkpoints();
    }
    // Restores the checkpoint at `index` and freezes, as backtrack_to().
    void return_to_checkpoint(std::size_t index) override;

    // The lesson run called with each step from now on; null: none. Not
    // owned.
    void set_lesson(lesson::LessonRun* run);
    lesson::LessonRun* lesson() const { return lesson_; }

  signals:
    // The lesson's notes changed in the steps of a tick: it asked something
    // of the window, or it ended.
    void lesson_noted();

  private:
    // `count` steps; the labels are drawn once, showing the last one.
    void advance(int count);
    void plant_event(const PlantEvent& event) override;
    void plant_restored(std::uint64_t step, bool new_run) override;

    PlantRunner& runner_;
    bool running_ = true;
    lesson::PlantPace pace_;
    lesson::LessonRun* lesson_ = nullptr;
};

}  // namespace ui
