// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant runner: the one place where the plant steps.
//
// It owns the circuit and its step count, takes steps one or many at a
// time, gives commands now or after a given step, keeps the history of the
// last hour and the ring of backtrack points, and captures and restores
// snapshots. The window's clock and the headless simulator both run the
// plant through it, so a command due after step S acts after step S whether
// the plant is stepped one step a tick, fifty a tick, or as fast as it goes.
//
// Order within one step, fixed: the chain's walk (see Steg.h); the events
// of the backflush it gave; the alarms' evaluation and the events of their
// changes; the row of the history; listeners' plant_stepped();
// the commands due after this step, in the order they were scheduled; the
// backtrack point, if the step is a multiple of kBacktrackInterval. A
// backtrack point therefore holds the state after its step's commands.
//
// The event log: each command given to a valve or the pump, by the operator
// or by the filter's backflush, makes one line (see LogLine.h), stamped
// from the runner's sink and written to it before the command's event is
// told; the event carries the line and whether the sink took it. A
// runner given no sink composes the lines all the same, stamped from the
// system clock, and writes them nowhere (the backflush's not even that when
// there is no listener either). Malfunctions, alarms, restores
// and resets write no line.
//
// Lifetime: the runner draws on `canvas`, and writes to its log sink, both
// of which must outlive it. Listeners are not owned; each must be removed
// before it is destroyed. Not copyable. Runners share nothing: any number
// live in one process, each with its own plant, log, history, alarms and
// listeners.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "base/Status.h"
#include "log/LogSink.h"
#include "model/Alarm.h"
#include "model/Command.h"
#include "model/Kretslopp.h"
#include "model/PlantHistory.h"
#include "model/Snapshot.h"
#include "model/Steg.h"
#include "runner/PlantEvent.h"

struct LoggedCommand;

class PlantRunner {
  public:
    struct Options {
        bool keep_history = true;    // record every step's row for the last hour
        bool keep_backtrack = true;  // keep a backtrack point every 30 s
    };
    // A backtrack point every this many steps (30 s), the last kBacktrackCount.
    static constexpr std::uint64_t kBacktrackInterval = 150;
    static constexpr std::size_t kBacktrackCount = 20;

    // Which labels a call of advance() draws.
    enum class Labels {
        none,       // none at all: stepping without a window
        each_step,  // every step's, as the window's own step does
        last_step,  // only those of the state after the last step
    };

    // Builds the circuit layout on `canvas` at step 0; that state is the
    // start state reset() returns to. The log lines go to `log`; null: none.
    PlantRunner(Graphics& canvas, Options options, LogSink* log = nullptr);
    PlantRunner(const PlantRunner&) = delete;
    PlantRunner& operator=(const PlantRunner&) = delete;

    // The plant. Whatever is done to it through the first, other than by a
    // step, counts as an act on it for the alarms (AlarmSet::acted()); a
    // command is the way to act on it.
    Kretslopp& circuit() {
        alarms_.acted();
        return circuit_;
    }
    const Kretslopp& circuit() const { return circuit_; }
    // Steps since the plant's start.
    std::uint64_t step() const { return step_; }
    // The sink the log lines are written to, to ask whether they reach it;
    // null if the runner was given none.
    const LogSink* log_sink() const { return log_; }

    // Takes `count` steps, each followed by its due commands.
    void advance(std::uint64_t count, Labels labels = Labels::none) {
        advance(count, labels, [](std::uint64_t) {});
    }
    // The same, calling `on_step(step)` after each step, where listeners'
    // plant_stepped() is called: the simulator writes its rows there, at the
    // cost of an inlined call rather than a virtual one.
    template <class OnStep>
    void advance(std::uint64_t count, Labels labels, OnStep&& on_step) {
        // One step alone may draw its labels as the window's own step does.
        const bool each = labels == Labels::each_step && count == 1;
        // A loop for a plant with alarms and one for a plant without, so that
        // the step of one without is free of their look; a step's commands
        // or listeners may give or take the alarms, and the loop then
        // changes.
        for (std::uint64_t i = 0; i < count;) {
            i = alarms_.empty() ? advance_from<false>(i, count, each, on_step)
                                : advance_from<true>(i, count, each, on_step);
        }
        if (labels == Labels::last_step || (labels == Labels::each_step && count > 1)) {
            draw_labels();
        }
    }

    // Gives `command` now, after the current step, whatever its own step
    // says; refused if check_command() refuses it, or an ack or shelve names
    // no alarm of the runner. Writes the command's log
    // line as the menu would.
    Status give(const Command& command);
    // Gives `command` after its step: now if that is the current step, else
    // once the plant has taken it. A command before the current step is
    // refused. Scheduled commands stay scheduled across a backtrack: going
    // back before their step makes them due again. Costs a search of the
    // schedule (log n), none for a command of the last step scheduled or later.
    Status schedule(const Command& command);
    // The scheduled commands not yet given, in the order they will be.
    std::vector<Command> pending() const;
    // Forgets every scheduled command.
    void clear_schedule();
    // Forgets the first pending command equal to `command`; false if none is.
    bool cancel(const Command& command);

    // Replaces the alarm definitions (see Alarm.h), every alarm normal; a
    // runner starts with none. Refused, changing nothing, if one is refused
    // by check_alarm() or a tag repeats.
    Status set_alarms(std::vector<AlarmDefinition> definitions);
    // The alarms, their definitions and states after the last step.
    const AlarmSet& alarms() const { return alarms_; }

    void add_listener(PlantListener* listener);
    void remove_listener(PlantListener* listener);

    // The plant's state now, its malfunctions and the commands armed for
    // later steps included.
    snapshot::PlantState capture() const;
    // Puts the plant into `state` (its step and malfunctions included), as
    // from a snapshot file: a run of its own, so the history, the backtrack
    // points and the schedule of the run before are dropped, and the
    // state's armed commands make the new schedule. Writes no log line.
    void restore(const snapshot::PlantState& state);
    // Returns the plant to its start state at step 0: every malfunction
    // repaired, the schedule forgotten. Writes no log line.
    void reset();
    // Restores the backtrack point at `index` of backtrack_points(), with the
    // malfunctions active then; the history and the points after it are
    // dropped, scheduled commands after it are due again. An index out of
    // range does nothing.
    void backtrack_to(std::size_t index);

    // Keeps a checkpoint: a backtrack point of its own, outside the ring, so
    // that it is not dropped after kBacktrackCount newer points. Called from
    // advance()'s on_step, it holds the state after that step's due
    // commands, as a backtrack point does; called between steps, the state
    // now. A restore to an earlier step drops the checkpoints after it, as it
    // does the backtrack points.
    void keep_checkpoint();
    // The checkpoints, oldest first.
    const std::vector<snapshot::PlantState>& checkpoints() const { return checkpoints_; }
    // Restores the checkpoint at `index` of checkpoints() as backtrack_to()
    // restores a backtrack point. An index out of range does nothing.
    void return_to_checkpoint(std::size_t index);

    // Whether a backtrack point or a checkpoint of step `step` is kept: a
    // state a restore of the same run can return to.
    bool keeps_state_at(std::uint64_t step) const;

    // The backtrack points, oldest first.
    const std::deque<snapshot::PlantState>& backtrack_points() const { return backtrack_; }
    // The row of every step of the last hour, and of the state restored last.
    const PlantHistory& history() const { return history_; }

  private:
    using Schedule = std::multimap<std::uint64_t, Command>;
    static constexpr std::uint64_t kNothingDue = ~std::uint64_t{0};

    // check_command(), and for ack and shelve a tag of the alarms.
    Status check(const Command& command) const;
    // Puts the plant into `state`; keeps the history and the backtrack
    // points before it if `same_run`, otherwise drops them.
    void restore(const snapshot::PlantState& state, bool same_run);
    // The steps from `i` to `count` while the plant has alarms just when
    // kAlarms says, each followed by its due commands; returns where it
    // stopped.
    template <bool kAlarms, class OnStep>
    std::uint64_t advance_from(std::uint64_t i, std::uint64_t count, bool each, OnStep& on_step) {
        for (; i < count && alarms_.empty() != kAlarms; ++i) {
            take_step<kAlarms>(each);
            stepping_ = true;
            on_step(step_);
            stepping_ = false;
            if (next_due_ <= step_) {
                give_due_commands();
            }
            if (checkpoint_wanted_) {
                keep_checkpoint_now();
            }
            if (options_.keep_backtrack && step_ % kBacktrackInterval == 0) {
                keep_backtrack_point();
            }
        }
        return i;
    }
    // The step itself, up to and with the listeners' plant_stepped(). Kept
    // inline, with the rare work out of line: a step is a few tens of
    // nanoseconds, and the simulator takes millions.
    template <bool kAlarms>
    [[gnu::always_inline]] void take_step(bool with_labels) {
        const std::uint64_t backflushes = circuit_.f1->backflush_count();
        if (with_labels) {
            simuleringssteg(circuit_.first, steglangd(kTickIntervalMs));
        } else {
            circuit_.step(steglangd(kTickIntervalMs));
        }
        if (circuit_.f1->backflush_count() != backflushes) [[unlikely]] {
            backflushed();
        }
        ++step_;
        if constexpr (kAlarms) {
            evaluate_alarms();
        }
        if (options_.keep_history || !listeners_.empty()) {
            record_step();
        }
    }
    // The filter's backflush acted on the plant in the step just walked: the
    // alarms are told, then the lines of its commands written and their
    // events told. The lines and events reach no one without a log sink or
    // a listener: the headless run without them composes none.
    void backflushed();
    void tell_backflush();
    [[gnu::always_inline]] void evaluate_alarms() {
        if (alarms_.evaluate(step_, alarm_changes_) && !alarm_changes_.empty()) [[unlikely]] {
            tell_alarm_changes(nullptr);
        }
    }
    // Tells the alarm changes in alarm_changes_, as the parts of `command`
    // if not null.
    void tell_alarm_changes(const Command* command);
    void record_step();
    void keep_backtrack_point();
    void keep_checkpoint_now();
    // Tells the listeners that the state now was kept (plant_kept()).
    void tell_kept();
    void draw_labels();
    // Gives `command` to its component, writes its log line and tells its
    // event.
    void apply(const Command& command);
    // A log line and whether the sink took it.
    struct LogWritten {
        std::string line;
        bool logged = false;
    };
    // The log line of `command`, stamped now; written to the sink if there
    // is one.
    LogWritten write_log(const LoggedCommand& command);
    void give_due_commands();
    void tell(const PlantEvent& event);
    // Makes `next` the first command not yet given.
    void set_next(Schedule::iterator next);

    Options options_;
    Kretslopp circuit_;
    const snapshot::PlantState start_;
    std::uint64_t step_ = 0;
    // Scheduled commands by step, those of one step in the order scheduled
    // (a multimap inserts a key at the end of its equals); next_ is the
    // first not yet given, next_due_ its step, or the largest step when all
    // are, so that a step without a due command costs one comparison. The
    // commands given stay before next_, due again after a backtrack.
    Schedule schedule_;
    Schedule::iterator next_ = schedule_.end();
    std::uint64_t next_due_ = kNothingDue;
    std::deque<snapshot::PlantState> backtrack_;
    std::vector<snapshot::PlantState> checkpoints_;
    bool stepping_ = false;           // inside advance()'s on_step
    bool checkpoint_wanted_ = false;  // keep one after this step's commands
    PlantHistory history_;
    std::vector<PlantListener*> listeners_;
    LogSink* log_;  // not owned; null: no log kept
    AlarmSet alarms_;
    std::vector<AlarmChange> alarm_changes_;  // reused, to spare an allocation a step
};
