// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson running on a plant runner: its events act at exact steps, its
// checks are scored, and what it asks of the window (messages, freezes,
// checkpoints) is kept for the window to pick up.
//
// The run hears the runner as a listener (the commands given, restores) and
// must be called with every step from advance()'s on_step:
//
//     runner.advance(n, labels, [&](std::uint64_t step) { run.after_step(step); });
//
// There, on the state after the step and before the step's scheduled
// commands, it counts the band checks, acts on the events that are due
// (their commands are given after this step, before the scheduled ones) and
// ends the lesson when its end is reached. Nothing depends on how many steps
// one call of advance() takes, so a lesson gives the same score at any speed
// and headless.
//
// A backtrack (or a return to a checkpoint) takes the lesson back with the
// plant: whenever the runner keeps a state to return to (plant_kept()), the
// run keeps its progress as it stands then, and a restore to that state
// returns to it, dropping the messages, freezes and checkpoints after its
// step, so the score is as if the undone steps never happened. A command
// given at the restored step after the state was kept is undone with the
// plant's. The run keeps a progress only for the states the runner still
// has (its backtrack points and checkpoints), so what it holds does not grow
// with the steps taken. The lesson keeps its checkpoints within a step, where
// the runner keeps its backtrack points, so that the states kept at one step
// are one state. A snapshot loaded, a reset, or a restore to the lesson's
// start or before it, or to a state kept before the run began, abandons the
// lesson: it stops and says so; the window starts it again with a new
// LessonRun.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lesson/AlarmStates.h"
#include "lesson/Lesson.h"
#include "runner/PlantEvent.h"
#include "runner/PlantRunner.h"

namespace lesson {

// Something the lesson asks of the window, at the step it did.
struct LessonNote {
    LessonAction::Kind kind = LessonAction::Kind::message;  // message, freeze or checkpoint
    std::uint64_t step = 0;
    Text text;  // the message, or the checkpoint's name
    // For a checkpoint: its index in the runner's checkpoints().
    std::size_t checkpoint = 0;
};

struct CheckResult {
    std::string name;
    double weight = 0.0;
    std::string figure;      // what was measured, e.g. "12.4 s outside", "done at 1:05"
    double deduction = 0.0;  // points lost, from 0 to the weight
    // The figure's parts, for a reader that words them in its own
    // language; those of the check's kind are set, the others left as here.
    std::uint64_t outside = 0;                // band: steps outside the band
    std::optional<std::uint64_t> done = {};   // action: the step it was first given after
    bool too_late = false;                    // action: given after `by`
    std::optional<std::uint64_t> first = {};  // action: `before`'s command, when it came first
    bool holds = false;                       // end: whether the condition held
    bool at_end = false;                      // end: judged at the end (else on the state now)
    // acknowledged: raisings acknowledged in time, raisings judged, how many
    // were acknowledged at all, the longest of those waits in steps, and
    // whether a raising's time still runs
    std::uint64_t in_time = 0;
    std::uint64_t judged = 0;
    std::uint64_t acknowledged = 0;
    std::uint64_t longest = 0;
    bool waiting = false;
};

struct LessonResult {
    std::vector<CheckResult> checks;
    double points = 0.0;  // the weights less the deductions
    double total = 0.0;   // the weights
    double score = 0.0;   // points in percent of total
    bool passed = false;  // score at or above the pass mark
    bool finished = false;
    bool abandoned = false;
    std::uint64_t end_step = 0;  // the step it ended at, when finished
};

class LessonRun : public PlantListener {
  public:
    // Gives the runner the lesson's alarms (Lesson::alarms, which it keeps
    // after the run), puts it into the lesson's start (its snapshot, or the
    // plant as built, a reset), attaches to it, and acts on what is due at
    // the start. The caller schedules the trainee's commands afterwards.
    // Conditions ask `states`, which must be the source the lesson was read
    // with; null: the runner's alarms, for a lesson read with none.
    // `lesson`, `runner` and `states` (may be null) must outlive the run.
    LessonRun(const Lesson& lesson, PlantRunner& runner, const StateSource* states = nullptr);
    ~LessonRun() override;
    LessonRun(const LessonRun&) = delete;
    LessonRun& operator=(const LessonRun&) = delete;

    // Called from advance()'s on_step with each step taken.
    void after_step(std::uint64_t step);

    bool finished() const { return now_.ended.has_value(); }
    bool abandoned() const { return abandoned_; }
    // The score now: final once finished(); before, the end checks are
    // judged on the state now.
    LessonResult result() const;
    // Whether the event at `index` of the lesson's events has acted and
    // will not act again (a repeating one never is).
    bool event_done(std::size_t index) const {
        return !lesson_.events[index].repeat && now_.events[index].acted;
    }
    // What the lesson asked of the window so far, in order.
    const std::vector<LessonNote>& notes() const { return notes_; }
    // How many times the notes were cut by a restore, so that a window can
    // tell a shorter list from one it has shown.
    std::uint64_t notes_cut() const { return notes_cut_; }

    void plant_event(const PlantEvent& event) override;
    void plant_restored(std::uint64_t step, bool new_run) override;
    void plant_kept(std::uint64_t step) override;

  private:
    struct EventProgress {
        std::optional<std::uint64_t> held_since;  // the first step of the holding now
        bool acted = false;                       // acted (a repeating one: in this holding)
    };
    // When an action was first given: its step, and its place among the
    // commands given, to order those of one step.
    struct Done {
        std::uint64_t step = 0;
        std::uint64_t order = 0;
    };
    struct CheckProgress {
        std::uint64_t outside = 0;  // band: steps outside
        std::optional<Done> done;   // action: the action given
        std::optional<Done> other;  // action: the one it must come before
        bool holds = false;         // end: held at the end
        // acknowledged: the raising not acknowledged yet (the step it came
        // after), the `since` of the last raising seen, and the raisings
        // judged so far
        std::optional<std::uint64_t> open;
        std::uint64_t seen_since = 0;
        std::uint64_t in_time = 0;
        std::uint64_t late = 0;  // acknowledged late, or never before a new raising or shelving
        std::uint64_t acknowledged = 0;
        std::uint64_t longest = 0;  // steps, of those acknowledged
    };
    // Everything the run has judged up to the end of a step.
    struct Progress {
        std::vector<EventProgress> events;
        std::vector<CheckProgress> checks;
        std::uint64_t commands = 0;  // commands given so far
        std::optional<std::uint64_t> ended;
    };

    void evaluate(std::uint64_t step);
    void act(const LessonEvent& event, std::uint64_t step);
    bool end_holds(const LessonCheck& check) const;
    void watch_alarm(const LessonCheck& check, CheckProgress& progress) const;
    void alarm_acknowledged(const PlantEvent& event);

    const Lesson& lesson_;
    PlantRunner& runner_;
    AlarmStates own_states_;  // over the runner's alarms
    const StateSource* states_;
    std::uint64_t start_;
    Progress now_;
    // The progress at a state the runner kept, by step, oldest first: one for
    // each step of its backtrack points and checkpoints.
    struct Kept {
        std::uint64_t step = 0;
        Progress progress;
    };
    std::vector<Kept> kept_;
    std::vector<LessonNote> notes_;
    std::uint64_t notes_cut_ = 0;
    bool abandoned_ = false;
    bool giving_ = false;  // giving an event's commands, which no check counts
};

}  // namespace lesson
