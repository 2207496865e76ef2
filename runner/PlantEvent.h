// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What happens to the plant, as typed events, and the interface through
// which any number of listeners hear them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Command.h"

enum class EventKind {
    command,      // an operator's command given to the plant (see Command.h)
    backflush,    // a command the filter's automatic backflush gave a valve
    malfunction,  // a malfunction started (a fail command)
    repair,       // malfunctions ended (a repair command)
    // An alarm's changes (see Alarm.h); the target is the alarm's tag.
    alarm_raised,
    alarm_cleared,
    alarm_acknowledged,  // by an ack command
    alarm_shelved,       // by a shelve command
    alarm_unshelved,     // its shelving ended, by time or by a shelve command
};

// Whether `kind` is an alarm's change.
inline bool is_alarm_event(EventKind kind) {
    return kind >= EventKind::alarm_raised;
}

// The kind's name in files Morvika writes: "command", "backflush",
// "malfunction", "repair", "alarm-raised", "alarm-cleared",
// "alarm-acknowledged", "alarm-shelved", "alarm-unshelved".
std::string_view event_kind_name(EventKind kind);

struct PlantEvent {
    EventKind kind = EventKind::command;
    // The plant time: the step after which it happened, so that it acts
    // from step + 1 on. A backflush given inside step S + 1 counts as after S.
    std::uint64_t step = 0;
    std::string target;  // the component it concerns, e.g. "V2", or an alarm's tag
    // The command that made it, its step the event's: the operator's, the
    // filter's for a backflush, the instructor's fail or repair, and the ack
    // or shelve that made an alarm's change. None for what the plant did by
    // itself: an alarm raised or cleared by the step, a shelving run out.
    std::optional<Command> command = {};
    // The changes one command made are told one after the other, as parts
    // of it: this is part `part` (from 0) of `parts`. An ack of every alarm
    // that acknowledges three is three events, 0 to 2 of 3; a list that
    // shows each command once shows part 0. Any other event is 0 of 1.
    std::uint32_t part = 0;
    std::uint32_t parts = 1;
    // The event log's line for it, Windows-1252 without the line end, for a
    // command given to a valve or the pump; empty for any other.
    std::string log_line = {};
    // Whether the line reached the runner's log sink: false if it has none,
    // or it could not take the line.
    bool logged = false;
    // For an alarm's change, the alarm's message (UTF-8); else empty.
    std::string message = {};

    // Whether this is the first or only event of its command, or an event
    // of no command: the one to show where each command is one entry.
    bool opens_entry() const { return part == 0; }
};

// Hears a plant runner. Called on the runner's thread, inside the call that
// caused it; a listener must not step, restore or command the runner from
// inside a call.
class PlantListener {
  public:
    virtual ~PlantListener() = default;
    // Something happened.
    virtual void plant_event(const PlantEvent& /*event*/) {}
    // A step was taken and `step` steps have now run; the commands due after
    // it have not been given yet.
    virtual void plant_stepped(std::uint64_t /*step*/) {}
    // The plant was put into another state at `step`: a reset or backtrack
    // (an earlier state of the same run), or a snapshot (`new_run`).
    virtual void plant_restored(std::uint64_t /*step*/, bool /*new_run*/) {}
    // The runner kept the state as it stands now, at `step`, as a backtrack
    // point or a checkpoint: a later restore to `step` within the run
    // returns to exactly this state, whatever was given at `step` after it.
    virtual void plant_kept(std::uint64_t /*step*/) {}
};
