// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runner/PlantRunner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

#include "base/QuoteText.h"
#include "log/Klocka.h"
#include "log/LogLine.h"
#include "model/ComponentNames.h"
#include "model/PlantCsv.h"
#include "model/Steg.h"

// Steps a simulated plant, carries out commands on it and tells listeners what came of them. A
// command is checked in give() or schedule() and ends in apply(), which acts on a component, a
// fault or an alarm and then reports through tell(). Commands in schedule_ are not removed when
// given: next_ marks the first one still to come, so going back within a run only has to move that
// mark. Backtrack points, checkpoints, snapshots and reset all end in the private restore(), which
// puts circuit, alarms, step and schedule in agreement before any listener hears of it.
std::string_view event_kind_name(EventKind kind) {
    switch (kind) {
        case EventKind::command:
            return "command";
        case EventKind::backflush:
            return "backflush";
        case EventKind::malfunction:
            return "malfunction";
        case EventKind::repair:
            return "repair";
        case EventKind::alarm_raised:
            return "alarm-raised";
        case EventKind::alarm_cleared:
            return "alarm-cleared";
        case EventKind::alarm_acknowledged:
            return "alarm-acknowledged";
        case EventKind::alarm_shelved:
            return "alarm-shelved";
        case EventKind::alarm_unshelved:
            return "alarm-unshelved";
    }
    // Reached only by a value outside the enumerators. As the switch has no default case, a
    // compiler's switch warning can point out a new kind that has no name yet.
    return "?";
}

namespace {

// The component called `name` among those a command can reach; null if none.
VVS* commandable(Kretslopp& k, std::string_view name) {
    if (name == kPumpName) {
        return k.p1;
    }
    // The position of the name is also the index into valves(), so the two must keep the same
    // order: the third name in kValveNames reaches valves()[2].
    const auto valve = std::find(kValveNames.begin(), kValveNames.end(), name);
    return valve == kValveNames.end()
               ? nullptr
               : k.valves()[static_cast<std::size_t>(valve - kValveNames.begin())];
}

EventKind alarm_event_kind(AlarmChangeKind kind) {
    switch (kind) {
        case AlarmChangeKind::raised:
            return EventKind::alarm_raised;
        case AlarmChangeKind::cleared:
            return EventKind::alarm_cleared;
        case AlarmChangeKind::acknowledged:
            return EventKind::alarm_acknowledged;
        case AlarmChangeKind::shelved:
            return EventKind::alarm_shelved;
        case AlarmChangeKind::unshelved:
            return EventKind::alarm_unshelved;
    }
    // Only for a value outside the enumerators; each kind of change returns from the switch above.
    return EventKind::alarm_raised;
}

}  // namespace

// start_ is captured from circuit_, which works because the class declares circuit_ before start_:
// members are built in the order of declaration, not of this list. Without a history the buffer is
// made for a single row and nothing is recorded in it.
PlantRunner::PlantRunner(Graphics& canvas, Options options, LogSink* log)
    : options_(options),
      circuit_(canvas),
      start_(snapshot::capture(circuit_, 0)),
      history_(options.keep_history ? PlantHistory::kHourOfSteps : 1),
      log_(log) {
    // The row of step 0 is recorded here because record_step() runs only after a step, so its
    // first row is that of step 1.
    if (options_.keep_history) {
        history_.record(0, csv::read_row(circuit_));
    }
}

// The line is composed even when no sink takes it, since the event told afterwards carries it.
// `logged` stays false without a sink, and otherwise is what the sink answered.
PlantRunner::LogWritten PlantRunner::write_log(const LoggedCommand& command) {
    LogWritten written{compose_log_line(command, log_ != nullptr ? log_->date_time_text()
                                                                 : date_time_text(SystemKlocka())),
                       false};
    if (log_ != nullptr) {
        written.logged = log_->write_line(written.line);
    }
    return written;
}

// take_step() calls this before it raises step_, so the commands are stamped with the step before
// the walk. The alarms hear of the act in any case; only the lines and events are left out when no
// one would receive them.
void PlantRunner::backflushed() {
    alarms_.acted();
    if (log_ != nullptr || !listeners_.empty()) {
        tell_backflush();
    }
}

void PlantRunner::tell_backflush() {
    // The filter commands its valves before any of them moves: the commands
    // count as given after the step before, which step_ still is. All three
    // lines are in the log before the first event is told, as they would be
    // had the valves written them during the walk.
    using Commands = std::remove_cvref_t<decltype(circuit_.f1->last_backflush_commands())>;
    const Commands& commands = circuit_.f1->last_backflush_commands();
    // One slot for each command of a backflush. The size comes from the type of the filter's
    // array, so it follows a change in the number of commands there.
    std::array<LogWritten, std::tuple_size_v<Commands>> lines;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        lines[i] = write_log(
            {.component = LoggedCommand::Component::valve,
             .act = commands[i].open ? LoggedCommand::Act::open : LoggedCommand::Act::close,
             .name = commands[i].valve->get_namn()});
    }
    // The same index ties a command to its line from the first loop. Each line is moved into its
    // event, so it can be used only once.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string& name = commands[i].valve->get_namn();
        tell({.kind = EventKind::backflush,
              .step = step_,
              .target = name,
              .command = Command{.step = step_,
                                 .action = commands[i].open ? Action::open : Action::close,
                                 .target = name},
              .log_line = std::move(lines[i].line),
              .logged = lines[i].logged});
    }
}

// Each change becomes one event. For an acknowledgement that causes three changes, the events
// carry the same command with parts = 3 and part = 0, 1 and 2, so a listener can tell that they
// belong together.
void PlantRunner::tell_alarm_changes(const Command* command) {
    // Copied out first: a listener told of a change may read the alarms.
    const std::vector<AlarmChange> changes = std::move(alarm_changes_);
    // A vector moved from is left in an unspecified state; clearing it makes sure that the next
    // act or evaluation starts from an empty list.
    alarm_changes_.clear();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const AlarmDefinition& alarm = alarms_.definitions()[changes[i].index];
        PlantEvent event{.kind = alarm_event_kind(changes[i].kind),
                         .step = step_,
                         .target = alarm.tag,
                         .message = alarm.message};
        if (command != nullptr) {
            // The plant's own changes are each an event of their own; a
            // command's are its parts.
            event.command = *command;
            event.part = static_cast<std::uint32_t>(i);
            event.parts = static_cast<std::uint32_t>(changes.size());
        }
        tell(event);
    }
}

Status PlantRunner::set_alarms(std::vector<AlarmDefinition> definitions) {
    return alarms_.set_definitions(std::move(definitions), circuit_);
}

// The row goes into the history first, so a listener that reads the history in plant_stepped()
// finds the step it is told of.
void PlantRunner::record_step() {
    if (options_.keep_history) {
        history_.record(step_, csv::read_row(circuit_));
    }
    // By index, as in the other loops over listeners_: a listener added during the call may move
    // the vector's storage, which would invalidate an iterator.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        listeners_[i]->plant_stepped(step_);
    }
}

// The oldest point leaves before the new one enters, so the ring stays within kBacktrackCount. In
// a run from step 0 the points of steps 150 to 3000 fill it, and the one at step 3150 pushes out
// step 150.
void PlantRunner::keep_backtrack_point() {
    if (backtrack_.size() == kBacktrackCount) {
        backtrack_.pop_front();
    }
    backtrack_.push_back(capture());
    tell_kept();
}

// Inside on_step the due commands have not been given yet, so only a flag is set and
// advance_from() keeps the state after them. Several calls during one on_step make one checkpoint.
void PlantRunner::keep_checkpoint() {
    if (stepping_) {
        checkpoint_wanted_ = true;
    } else {
        keep_checkpoint_now();
    }
}

void PlantRunner::keep_checkpoint_now() {
    checkpoint_wanted_ = false;
    checkpoints_.push_back(capture());
    // Told after the state is stored, so keeps_state_at() already answers true for this step when
    // a listener asks.
    tell_kept();
}

void PlantRunner::tell_kept() {
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        listeners_[i]->plant_kept(step_);
    }
}

bool PlantRunner::keeps_state_at(std::uint64_t step) const {
    const auto at_step = [step](const snapshot::PlantState& state) { return state.step == step; };
    return std::any_of(backtrack_.begin(), backtrack_.end(), at_step) ||
           std::any_of(checkpoints_.begin(), checkpoints_.end(), at_step);
}

void PlantRunner::return_to_checkpoint(std::size_t index) {
    if (index < checkpoints_.size()) {
        // A copy, since restore() drops entries from checkpoints_ and then calls listeners, which
        // may change it further.
        const snapshot::PlantState point = checkpoints_[index];
        restore(point, true);
    }
}

void PlantRunner::draw_labels() {
    refresh_labels(circuit_.first);
}

// Gives the commands that have come due, in schedule order. With step_ at 300 and commands at 300,
// 300 and 450, both of the first two are given and next_due_ becomes 450.
void PlantRunner::give_due_commands() {
    while (next_ != schedule_.end() && next_->first <= step_) {
        // Copied: a listener told of it may not touch the schedule, but the
        // command must outlive anything done to it all the same.
        const Command command = next_->second;
        // Moved on before the command is applied: a listener told of it may schedule, cancel or
        // restore, and a mark set afterwards would overwrite the one that left behind.
        set_next(std::next(next_));
        apply(command);
    }
}

// The only place that assigns next_ after construction, so that next_due_ cannot fall out of step
// with it. advance_from() looks at next_due_ alone to decide whether anything is due.
void PlantRunner::set_next(Schedule::iterator next) {
    next_ = next;
    next_due_ = next_ == schedule_.end() ? kNothingDue : next_->first;
}

// Carries out a command that has already been checked. A fault or alarm command returns early with
// its own events; only a valve or pump command goes on to the log.
void PlantRunner::apply(const Command& command) {
    alarms_.acted();
    Command given = command;
    // Events report the step at which the command really acts, which for give() may differ from
    // the step the command names.
    given.step = step_;
    if (command.action == Action::fail || command.action == Action::repair) {
        // Malfunctions write nothing to the log: its lines are the commands
        // given to valves and the pump.
        if (command.action == Action::fail) {
            if (!start_fault(circuit_, command.target, *command.fault, command.value).ok()) {
                return;  // refused before it was scheduled or given
            }
        } else {
            repair_faults(circuit_, command.target, command.fault);
        }
        tell({.kind = command.action == Action::fail ? EventKind::malfunction : EventKind::repair,
              .step = step_,
              .target = command.target,
              .command = std::move(given)});
        return;
    }
    if (command.action == Action::ack || command.action == Action::shelve) {
        // Alarms write nothing to the log either; an unknown tag does nothing.
        if (command.action == Action::ack) {
            alarms_.acknowledge(command.target, alarm_changes_);
        } else {
            // Turns the duration into whole steps. With a step length of 0.2, a value of 60 gives
            // 300; rounding rather than truncating keeps a quotient that lands just below 300 from
            // losing a step.
            const auto steps = static_cast<std::uint64_t>(
                std::llround(command.value / steglangd(kTickIntervalMs)));
            alarms_.shelve(command.target, step_, steps, alarm_changes_);
        }
        if (!alarm_changes_.empty()) {
            tell_alarm_changes(&given);
        }
        return;
    }
    VVS* component = commandable(circuit_, command.target);
    if (component == nullptr) {
        return;  // refused before it was scheduled or given
    }
    // gt_before has to be read here, before the switch acts on the component; gt_after is read
    // once it has.
    LoggedCommand logged{.component = component->is_pump() ? LoggedCommand::Component::pump
                                                           : LoggedCommand::Component::valve,
                         .name = component->get_namn(),
                         .gt_before = component->get_gt()};
    switch (command.action) {
        case Action::open:
            component->open();
            logged.act = LoggedCommand::Act::open;
            break;
        case Action::close:
            component->close();
            logged.act = LoggedCommand::Act::close;
            break;
        case Action::set_gt:
            component->set_gt(command.value);
            logged.act = LoggedCommand::Act::set_gt;
            break;
        case Action::fail:
        case Action::repair:
        case Action::ack:
        case Action::shelve:
            return;  // dealt with above
    }
    logged.gt_after = component->get_gt();
    LogWritten written = write_log(logged);
    tell({.kind = EventKind::command,
          .step = step_,
          .target = command.target,
          .command = std::move(given),
          .log_line = std::move(written.line),
          .logged = written.logged});
}

// The alarm tag is tested against the definitions of this moment, so a scheduled command may find
// its alarm gone when it comes due; apply() then does nothing for it.
Status PlantRunner::check(const Command& command) const {
    if (Status status = check_command(command); !status.ok()) {
        return status;
    }
    if (!names_known_alarm(command, alarms_.definitions())) {
        return Status::error("unknown alarm " + quote_text(command.target));
    }
    return Status();
}

Status PlantRunner::give(const Command& command) {
    if (Status status = check(command); !status.ok()) {
        return status;
    }
    apply(command);
    return Status();
}

Status PlantRunner::schedule(const Command& command) {
    if (Status status = check(command); !status.ok()) {
        return status;
    }
    if (command.step < step_) {
        return Status::error("step " + std::to_string(command.step) +
                             " has passed; the plant is at step " + std::to_string(step_));
    }
    // Applied at once and never entered in schedule_, so going back to an earlier step does not
    // make it due again.
    if (command.step == step_) {
        apply(command);
        return Status();
    }
    // After every command of its step already scheduled (a solution comes
    // in order: put at the end without a search); all before next_ are of
    // the current step or earlier, so it comes before next_ only as the first
    // of an earlier step than next_'s.
    const bool last = schedule_.empty() || command.step >= schedule_.rbegin()->first;
    const auto at = last ? schedule_.emplace_hint(schedule_.end(), command.step, command)
                         : schedule_.emplace(command.step, command);
    // With 20 as the next due step, a command for 18 becomes next_. Another one for 20 does not,
    // as the multimap puts it after those already there. When nothing is due, next_due_ is the
    // largest step, so a new command takes the mark.
    if (command.step < next_due_) {
        set_next(at);
    }
    return Status();
}

std::vector<Command> PlantRunner::pending() const {
    // Made a const_iterator because std::distance() needs both ends of the same type, and end()
    // gives a const one in a const method.
    const Schedule::const_iterator first = next_;
    std::vector<Command> commands;
    commands.reserve(static_cast<std::size_t>(std::distance(first, schedule_.end())));
    for (auto i = first; i != schedule_.end(); ++i) {
        commands.push_back(i->second);
    }
    return commands;
}

// Looks only from next_ on, so commands already given are not touched. The erased command is gone
// for good: a later backtrack does not bring it back.
bool PlantRunner::cancel(const Command& command) {
    for (auto i = next_; i != schedule_.end(); ++i) {
        if (i->second == command) {
            const bool first = i == next_;
            const auto after = schedule_.erase(i);
            // Erasing invalidates the iterator to that element, so next_ must be moved on if it
            // was the one.
            if (first) {
                set_next(after);
            }
            return true;
        }
    }
    return false;
}

// Clearing invalidates next_, which therefore has to be set anew before anything reads it.
void PlantRunner::clear_schedule() {
    schedule_.clear();
    set_next(schedule_.end());
}

// Null and a listener already in the list are ignored, so each listener is told once of an event.
void PlantRunner::add_listener(PlantListener* listener) {
    if (listener != nullptr &&
        std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void PlantRunner::remove_listener(PlantListener* listener) {
    std::erase(listeners_, listener);
}

void PlantRunner::tell(const PlantEvent& event) {
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        listeners_[i]->plant_event(event);
    }
}

void PlantRunner::restore(const snapshot::PlantState& state) {
    // A snapshot's own armed commands are the new run's schedule.
    clear_schedule();
    for (const Command& command : state.armed) {
        // Commands at or before the state's own step are passed over, because the state already
        // holds their effect. Alarm tags are not tested here; one that names no alarm does nothing
        // when applied.
        if (command.step > state.step && check_command(command).ok()) {
            schedule_.emplace(command.step, command);
        }
    }
    restore(state, false);
}

// Adds to the circuit's snapshot what the runner itself holds. The armed commands are used only by
// the public restore(); a backtrack keeps the present schedule instead.
snapshot::PlantState PlantRunner::capture() const {
    snapshot::PlantState state = snapshot::capture(circuit_, step_);
    state.armed = pending();
    state.alarms = alarms_.records();
    return state;
}

// The schedule is cleared first, as a restore within the same run would otherwise make its
// commands due again. Points and checkpoints after step 0 are dropped by the restore.
void PlantRunner::reset() {
    clear_schedule();
    restore(start_, true);
}

void PlantRunner::backtrack_to(std::size_t index) {
    if (index < backtrack_.size()) {
        const snapshot::PlantState point = backtrack_[index];
        restore(point, true);
    }
}

// Common end of every restore. A schedule with commands at 100, 200 and 300 restored to step 200
// has 300 next; restored to step 150 it has 200 next.
void PlantRunner::restore(const snapshot::PlantState& state, bool same_run) {
    snapshot::restore(circuit_, state);
    alarms_.restore(state.alarms, state.step);
    step_ = state.step;
    // From here on only step_ is read, not `state`, which may be an element of the very containers
    // cleared here.
    if (!same_run) {
        backtrack_.clear();
        checkpoints_.clear();
        history_.clear();
    }
    // Dropping from the back is enough because points are added in step order and later ones are
    // removed at each restore. A point of exactly step_ stays.
    while (!backtrack_.empty() && backtrack_.back().step > step_) {
        backtrack_.pop_back();
    }
    while (!checkpoints_.empty() && checkpoints_.back().step > step_) {
        checkpoints_.pop_back();
    }
    // The state restored holds the commands given after its own step.
    set_next(schedule_.upper_bound(step_));
    if (options_.keep_history) {
        history_.cut_from(step_);
        history_.record(step_, csv::read_row(circuit_));
    }
    // Last, so that a listener sees circuit, alarms, schedule and history already in agreement.
    // The second argument is true when a new run begins.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        listeners_[i]->plant_restored(step_, !same_run);
    }
}
