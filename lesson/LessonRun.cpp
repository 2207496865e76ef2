// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson/LessonRun.h"

#include <algorithm>
#include <cstdio>

#include "model/PlantTime.h"
#include "model/PlantValues.h"
#include "model/Steg.h"

namespace lesson {

namespace {

// One decimal is exact here, since a plant step is 0.2 s: 7 steps make 1.4 s.
std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// Whether `check`'s window holds the plant time `step`: a command given
// then, or the step that begins then (a band check judges the state at its
// end).
bool in_window(const LessonCheck& check, std::uint64_t step) {
    // The window is half open, and a bound not given leaves its side open. From 10 until 20 takes
    // in the steps 10 to 19.
    return (!check.from || step >= *check.from) && (!check.until || step < *check.until);
}

// The window of a check in its figure: "" when it has none.
std::string window_text(const CheckFigure& f) {
    // Each part starts with a space, so that the text can be appended as it is, and an empty
    // window adds nothing.
    std::string text;
    if (f.from) {
        text += " from " + plant_time_text(*f.from);
    }
    if (f.until) {
        text += " until " + plant_time_text(*f.until);
    }
    return text;
}

}  // namespace

// Words a figure from its own fields alone, so it needs neither the lesson nor the run. Which
// fields count depends on `kind`; result() fills those and leaves the others at their defaults.
std::string figure_text(const CheckFigure& f) {
    switch (f.kind) {
        case LessonCheck::Kind::band:
            return seconds_text(f.seconds) + " outside" + window_text(f);
        case LessonCheck::Kind::action: {
            // The window is told only for an action not done; once it is done, the time replaces
            // the whole text.
            std::string text = "not done" + window_text(f);
            if (f.done) {
                text = "done at " + plant_time_text(*f.done);
                if (f.late_after) {
                    text += ", after " + plant_time_text(*f.late_after);
                }
            }
            // Appended to either text: the other command can have come first although the action
            // itself was never given.
            if (!f.came_first.empty()) {
                text += ", " + f.came_first + " came first at " + plant_time_text(f.came_first_at);
            }
            return text;
        }
        case LessonCheck::Kind::end:
            return std::string(f.holds ? "holds" : "does not hold") +
                   (f.at_end ? " at the end" : " now");
        case LessonCheck::Kind::acknowledged: {
            if (f.never_raised) {
                return "never raised";
            }
            std::string text =
                std::to_string(f.in_time) + " of " + std::to_string(f.judged) + " in time";
            // Without an acknowledgement the longest delay is still 0, which would read as an
            // instant answer, so words stand in for it.
            text +=
                f.any_acknowledged ? ", longest " + seconds_text(f.seconds) : ", none acknowledged";
            if (f.waiting) {
                text += ", one waiting";
            }
            return text;
        }
    }
    return {};
}

// Puts the plant at the lesson's start with the lesson's alarms and then follows it as a listener.
// The runner must outlive this object, because the destructor calls it again.
LessonRun::LessonRun(const Lesson& lesson, PlantRunner& runner, const StateSource* states)
    : lesson_(lesson),
      runner_(runner),
      own_states_(runner.alarms()),
      states_(states != nullptr ? states : &own_states_),
      start_(lesson.start_step()) {
    // Checked when the lesson was read: tags once each, every row valid.
    require_ok(runner_.set_alarms(lesson_.alarms), "the lesson's alarms");
    if (lesson_.start) {
        runner_.restore(*lesson_.start);
    } else {
        runner_.reset();
    }
    now_.events.resize(lesson_.events.size());
    now_.checks.resize(lesson_.checks.size());
    // Only now, after the restore or reset: plant_restored() takes a return to the start step for
    // leaving the run and would set `abandoned_`. The progress vectors are sized first as well,
    // since the callbacks index them.
    runner_.add_listener(this);
    // The start state is judged at once, without waiting for a step: an event timed at the start
    // acts, and alarms already standing are seen.
    evaluate(start_);
}

LessonRun::~LessonRun() {
    runner_.remove_listener(this);
}

// Nothing is judged after the end, so the progress stays as the last step of the lesson left it.
void LessonRun::after_step(std::uint64_t step) {
    if (!abandoned_ && !finished()) {
        evaluate(step);
    }
}

// The order matters. Alarms are looked at first, so that a raising is already open when an event
// of the same step acknowledges it. Bands are counted before the events act, and the end comes
// last, so that events due at the end step still act.
void LessonRun::evaluate(std::uint64_t step) {
    const Kretsloppsfalt& circuit = runner_.circuit();
    for (std::size_t i = 0; i < lesson_.checks.size(); ++i) {
        if (lesson_.checks[i].kind == LessonCheck::Kind::acknowledged) {
            watch_alarm(lesson_.checks[i], now_.checks[i]);
        }
    }
    // No step has been taken at the start, so there is nothing to count; at step 0, `step - 1`
    // would also wrap round.
    if (step > start_) {
        for (std::size_t i = 0; i < lesson_.checks.size(); ++i) {
            const LessonCheck& check = lesson_.checks[i];
            // The state at `step` is the result of the step that began at `step - 1`. A window
            // from 10 until 20 thus counts the states at 11 to 20, ten steps.
            if (check.kind == LessonCheck::Kind::band && in_window(check, step - 1)) {
                const double value = plant_values()[check.value].get(circuit);
                // A value that is not a number is outside every band.
                const bool inside =
                    (!check.min || value >= *check.min) && (!check.max || value <= *check.max);
                if (!inside) {
                    ++now_.checks[i].outside;
                }
            }
        }
    }
    for (std::size_t i = 0; i < lesson_.events.size(); ++i) {
        const LessonEvent& event = lesson_.events[i];
        EventProgress& progress = now_.events[i];
        if (event.at) {
            // The time must match exactly: an event timed before the lesson's start never acts.
            if (*event.at == step && !progress.acted) {
                // Set before act(), because a checkpoint action in it keeps the plant's state, and
                // plant_kept() copies the progress. A copy without the mark would let the event
                // act again after a return there.
                progress.acted = true;
                act(event, step);
            }
            continue;
        }
        if (!event.when.holds(circuit, step, states_)) {
            // One step without the condition starts the holding time over. Only a repeating event
            // may act again; for the others `acted` stays set.
            progress.held_since.reset();
            if (event.repeat) {
                progress.acted = false;
            }
            continue;
        }
        if (!progress.held_since) {
            progress.held_since = step;
        }
        // With `hold_steps` 10 and a condition that first holds at step 50, the event acts at 60;
        // with 0 it acts at 50. `acted` then keeps it quiet for as long as the condition goes on
        // holding.
        if (!progress.acted && step - *progress.held_since >= event.hold_steps) {
            progress.acted = true;
            act(event, step);
        }
    }
    if ((lesson_.end_at && step >= *lesson_.end_at) ||
        (lesson_.end_when && lesson_.end_when->holds(circuit, step, states_))) {
        now_.ended = step;
        for (std::size_t i = 0; i < lesson_.checks.size(); ++i) {
            if (lesson_.checks[i].kind == LessonCheck::Kind::end) {
                // Fixed now, since the plant may run on after the end; result() reads this instead
                // of the later state.
                now_.checks[i].holds = end_holds(lesson_.checks[i], step);
            }
        }
    }
}

void LessonRun::act(const LessonEvent& event, std::uint64_t step) {
    for (const LessonAction& action : event.actions) {
        switch (action.kind) {
            case LessonAction::Kind::command: {
                // Set while the runner takes the command, so that plant_event() and
                // alarm_acknowledged() can tell the lesson's commands from the trainee's.
                giving_ = true;
                // Checked when the lesson was read, against its alarms too;
                // marked as the lesson's, so that its events say who gave it.
                Command command = action.command;
                command.origin = Origin::lesson;
                require_ok(runner_.give(command), "a lesson event's command");
                giving_ = false;
                break;
            }
            case LessonAction::Kind::message:
            case LessonAction::Kind::freeze:
                notes_.push_back({action.kind, step, action.text, 0});
                break;
            case LessonAction::Kind::checkpoint: {
                // Two checkpoints of one step are the same state: one is kept.
                const auto same =
                    std::find_if(notes_.begin(), notes_.end(), [&](const LessonNote& n) {
                        return n.kind == LessonAction::Kind::checkpoint && n.step == step;
                    });
                // The size before the call is the index of the checkpoint about to be added. With
                // two kept already, the new one is 2, and a second checkpoint action in the same
                // step gets a note of its own, also pointing to 2.
                std::size_t index = runner_.checkpoints().size();
                if (same != notes_.end()) {
                    index = same->checkpoint;
                } else {
                    runner_.keep_checkpoint();
                }
                notes_.push_back({action.kind, step, action.text, index});
                break;
            }
        }
    }
}

bool LessonRun::end_holds(const LessonCheck& check, std::uint64_t step) const {
    return check.condition.holds(runner_.circuit(), step, states_);
}

// Follows one alarm from step to step. `seen_since` is the start of the last raising taken up, by
// which a new one is told from the old; `open` is the start of the one still awaiting
// acknowledgement.
void LessonRun::watch_alarm(const LessonCheck& check, CheckProgress& progress) const {
    const AlarmStatus& status = runner_.alarms().statuses()[check.alarm_index];
    if (status.shelved_until != 0) {
        // Shelving hides a raising; it does not acknowledge it.
        if (progress.open) {
            ++progress.late;
            progress.open.reset();
        }
        // `seen_since` is left alone: the raising just counted is not taken up again when the
        // shelving ends, while one that began meanwhile and still stands is.
        return;
    }
    // An open raising stays open when its alarm goes back to normal: it can still become late.
    if (status.state == AlarmState::normal || status.since == progress.seen_since) {
        return;
    }
    // A raising not seen before: the one before it, if still open, was
    // never acknowledged.
    progress.seen_since = status.since;
    if (progress.open) {
        ++progress.late;
        progress.open.reset();
    }
    // One acknowledged already was so before the lesson began: not judged.
    if (status.state != AlarmState::acknowledged) {
        progress.open = status.since;
    }
}

// Closes the open raising in every check on this alarm, as several checks may name the same tag.
void LessonRun::alarm_acknowledged(const PlantEvent& event) {
    for (std::size_t i = 0; i < lesson_.checks.size(); ++i) {
        const LessonCheck& check = lesson_.checks[i];
        CheckProgress& progress = now_.checks[i];
        if (check.kind != LessonCheck::Kind::acknowledged || check.alarm != event.target ||
            !progress.open) {
            continue;
        }
        // The lesson's own acknowledgement is not the trainee's: not judged.
        if (!giving_) {
            // The limit itself is in time: with `within` 50, a raising at 100 may be acknowledged
            // at 150, but 151 is late. result() draws the same line for a raising still open.
            const std::uint64_t delay = event.step - *progress.open;
            ++(delay <= check.within ? progress.in_time : progress.late);
            ++progress.acknowledged;
            progress.longest = std::max(progress.longest, delay);
        }
        progress.open.reset();
    }
}

void LessonRun::plant_event(const PlantEvent& event) {
    if (abandoned_ || finished()) {
        return;
    }
    // Must come before the return for the lesson's own commands below, since their
    // acknowledgements also close a raising.
    if (event.kind == EventKind::alarm_acknowledged) {
        alarm_acknowledged(event);
    }
    // What the plant did by itself (a backflush, an alarm's change by the
    // step) is no action of the trainee's.
    // A command that changed several alarms is one action, told as its
    // first part.
    if (giving_ || event.kind == EventKind::backflush || !event.command || !event.opens_entry()) {
        return;
    }
    const std::string action = action_text(*event.command);
    // Every command that gets here takes a number, whether a check names it or not, so that two
    // given at the same step still have an order.
    const Done done{event.step, now_.commands++};
    for (std::size_t i = 0; i < lesson_.checks.size(); ++i) {
        const LessonCheck& check = lesson_.checks[i];
        if (check.kind != LessonCheck::Kind::action) {
            continue;
        }
        CheckProgress& progress = now_.checks[i];
        if (!in_window(check, event.step)) {
            continue;
        }
        // The first giving within the window counts; later ones change nothing.
        if (action == check.action && !progress.done) {
            progress.done = done;
        }
        if (!check.before.empty() && action == check.before && !progress.other) {
            progress.other = done;
        }
    }
}

// Stores a copy of the progress beside each state the runner keeps, for plant_restored() to go
// back to. `kept_` stays sorted by step, as the search here and the cut there need.
void LessonRun::plant_kept(std::uint64_t step) {
    if (abandoned_) {
        return;
    }
    const auto at = std::lower_bound(kept_.begin(), kept_.end(), step,
                                     [](const Kept& k, std::uint64_t s) { return k.step < s; });
    if (at != kept_.end() && at->step == step) {
        // Kept again at the same step: commands may have been given since, so the newer progress
        // replaces the older.
        at->progress = now_;
    } else {
        kept_.insert(at, Kept{step, now_});
    }
    // Those of the states the runner has let go: a restore never returns
    // there.
    std::erase_if(kept_, [this](const Kept& k) { return !runner_.keeps_state_at(k.step); });
}

// Takes the progress back along with the plant. An end reached after `step` is undone too, and the
// lesson runs on. Without a copy for that step, or back at the start or in a new run, the lesson
// is abandoned, and nothing here takes that back.
void LessonRun::plant_restored(std::uint64_t step, bool new_run) {
    if (abandoned_) {
        return;
    }
    const auto at =
        std::find_if(kept_.begin(), kept_.end(), [step](const Kept& k) { return k.step == step; });
    if (new_run || step <= start_ || at == kept_.end()) {
        abandoned_ = true;
        kept_.clear();
        return;
    }
    // The state kept at `step`, with the commands given at that step before
    // it and none after it, whether the plant stood there before or not.
    now_ = at->progress;
    kept_.erase(at + 1, kept_.end());
    // Notes are appended as the steps pass, so everything from the first later one on belongs to
    // the course just left. Those of `step` itself stay.
    const auto after = std::find_if(notes_.begin(), notes_.end(),
                                    [step](const LessonNote& note) { return note.step > step; });
    if (after != notes_.end()) {
        notes_.erase(after, notes_.end());
        ++notes_cut_;
    }
}

// Can be asked at any time: during the lesson it tells how things stand now, after the end how
// they stood then. It changes no progress.
LessonResult LessonRun::result() const {
    LessonResult result;
    result.finished = finished() && !abandoned_;
    result.abandoned = abandoned_;
    result.end_step = now_.ended.value_or(0);
    for (std::size_t i = 0; i < lesson_.checks.size(); ++i) {
        const LessonCheck& check = lesson_.checks[i];
        const CheckProgress& progress = now_.checks[i];
        CheckResult line{check.name, check.weight, {}, 0.0, {}};
        CheckFigure& f = line.measured;
        f.kind = check.kind;
        switch (check.kind) {
            case LessonCheck::Kind::band: {
                f.seconds =
                    static_cast<double>(progress.outside) / static_cast<double>(kStepsPerSecond);
                f.from = check.from;
                f.until = check.until;
                // 12 steps outside are 2.4 s, which at 1.5 a second cost 3.6 points, but never
                // more than the check's weight.
                line.deduction = std::min(check.weight, check.per_second * f.seconds);
                break;
            }
            case LessonCheck::Kind::action: {
                bool ok = progress.done.has_value();
                f.from = check.from;
                f.until = check.until;
                if (progress.done) {
                    f.done = progress.done->step;
                    // An action given at `by` itself is still on time.
                    if (check.by && progress.done->step > *check.by) {
                        f.late_after = *check.by;
                        ok = false;
                    }
                }
                // Compared by order, not by step, so that two commands of one step are told apart.
                // If the action was never given, the other one alone came first.
                if (!check.before.empty() && progress.other &&
                    (!progress.done || progress.other->order < progress.done->order)) {
                    f.came_first = check.before;
                    f.came_first_at = progress.other->step;
                    ok = false;
                }
                line.deduction = ok ? 0.0 : check.weight;
                break;
            }
            case LessonCheck::Kind::end: {
                f.holds = finished() ? progress.holds : end_holds(check, runner_.step());
                f.at_end = finished();
                line.deduction = f.holds ? 0.0 : check.weight;
                break;
            }
            case LessonCheck::Kind::acknowledged: {
                // A raising still open is late once its time has run out;
                // one whose time runs on when the lesson ends is not judged.
                const std::uint64_t now = finished() ? *now_.ended : runner_.step();
                // Only reckoned here, not stored: a late acknowledgement that still comes is then
                // counted once, by alarm_acknowledged().
                const bool overdue = progress.open && now - *progress.open > check.within;
                const std::uint64_t late = progress.late + (overdue ? 1 : 0);
                f.judged = progress.in_time + late;
                f.in_time = progress.in_time;
                f.never_raised = f.judged == 0 && !progress.open;
                f.any_acknowledged = progress.acknowledged != 0;
                f.seconds =
                    static_cast<double>(progress.longest) / static_cast<double>(kStepsPerSecond);
                f.waiting = progress.open && !overdue;
                // One late of four judged costs a quarter: 5 points of a weight of 20. With none
                // judged nothing is lost, and the division by zero is avoided.
                line.deduction = f.judged == 0 ? 0.0
                                               : check.weight * static_cast<double>(late) /
                                                     static_cast<double>(f.judged);
                break;
            }
        }
        line.figure = figure_text(f);
        result.points += check.weight - line.deduction;
        result.total += check.weight;
        result.checks.push_back(std::move(line));
    }
    // 30 points of 40 give 75. A lesson whose checks weigh nothing scores 0.
    result.score = result.total > 0.0 ? 100.0 * result.points / result.total : 0.0;
    // Does not wait for the end: in a running lesson it says whether the score so far would pass.
    result.passed = !abandoned_ && result.score >= lesson_.pass_mark;
    return result;
}

}  // namespace lesson
