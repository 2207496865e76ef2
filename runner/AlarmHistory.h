// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The alarm history of the plant's present run: every raising of an alarm
// with the step it was acknowledged at, and the figures an instructor or a
// debrief reads from them.
//
// Plant time is counted in steps (0.2 s each; 3000 steps are 10 minutes)
// and every figure is computed in whole steps, so the figures of a run are
// the same at every speed and headless.
//
// What is recorded, from the runner's alarm events (PlantEvent.h):
//   - alarm_raised opens a raising of its tag at the event's step;
//   - alarm_acknowledged acknowledges, at its step, every raising of its tag
//     still open: an alarm raised, returned unacknowledged and raised again
//     before the operator answered has kept him waiting since the first;
//   - alarm_shelved closes the open raisings of its tag unacknowledged: they
//     left the list without an answer, and a later acknowledgement answers
//     a later raising only.
// Cleared and unshelved events change nothing recorded.
//
// Restores (plant_restored): a backtrack or a checkpoint to step S undoes
// what came after S, the raisings after S dropped and acknowledgements and
// shelvings after S forgotten; an acknowledgement or shelving given at S
// itself after the point was kept (the plant frozen at S) is forgotten too,
// as the alarms' restored states show it never happened. A reset (step 0) or
// a snapshot (a new run) starts the history afresh, the run beginning at the
// restored step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Steg.h"
#include "runner/PlantEvent.h"

class PlantRunner;

// One raising and how long it waited.
struct AlarmWait {
    std::string tag;
    std::uint64_t raised = 0;                   // the step it was raised after
    std::optional<std::uint64_t> acknowledged;  // the step it was acknowledged at, if yet
};

// The figures of a run up to a step `now` (see AlarmHistory::figures).
struct AlarmFigures {
    // Alarms raised in the run up to `now`.
    std::size_t raised = 0;
    // Raised per 10 minutes (3000 steps) of plant time, averaged over the
    // run's steps up to `now`: raised * 3000 / (now - start); 0 for a run
    // that has taken no step.
    double per_10_minutes = 0.0;
    // The most raised within any 10 minutes: any 3000 consecutive steps.
    std::size_t most_in_10_minutes = 0;
    // Steps of the longest flood. A step t is in flood when the 10 minutes
    // ending with it (steps t - 2999 to t) hold 10 or more raisings; a
    // flood is a longest stretch of consecutive steps in flood, its length
    // the number of those steps up to `now` at most. Ten raisings at one
    // step make a flood of 3000 steps; nine, none.
    std::uint64_t longest_flood = 0;
    // One per raising up to `now`, oldest first; an acknowledgement after
    // `now` counts as not yet.
    std::vector<AlarmWait> waits;
};

// Listens to `runner` from construction to destruction; the runner must
// outlive it. Not copyable. The run begins at the runner's step when it is
// built.
class AlarmHistory : public PlantListener {
  public:
    static constexpr std::uint64_t kWindowSteps = 10 * 60 * kStepsPerSecond;  // 10 minutes
    static constexpr std::size_t kFloodCount = 10;  // raisings in a window that make a flood

    explicit AlarmHistory(PlantRunner& runner);
    ~AlarmHistory() override;
    AlarmHistory(const AlarmHistory&) = delete;
    AlarmHistory& operator=(const AlarmHistory&) = delete;

    // The figures of the run from its start up to step `now` (normally the
    // runner's step). Raisings after `now` are left out.
    AlarmFigures figures(std::uint64_t now) const;

  private:
    void plant_event(const PlantEvent& event) override;
    void plant_restored(std::uint64_t step, bool new_run) override;

    struct Raising {
        AlarmWait wait;
        std::optional<std::uint64_t> shelved;  // the step it was closed unanswered at
        bool open() const { return !wait.acknowledged && !shelved; }
    };

    PlantRunner& runner_;
    std::uint64_t start_ = 0;        // the step the run began at
    std::vector<Raising> raisings_;  // in order of raising, so by step
};
