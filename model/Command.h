// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A command: anything that acts on the plant from outside its own step. The
// operator's menus and dialog, the simulator's --at, the instructor's window
// and scripted exercises all give the plant commands of this one type.
//
// Its text form is "S:ACTION:TARGET[:VALUE]", S the step after which it is
// given (0: before the first step):
//
//   S:open:NAME                   open a valve or start the pump (NAME: V1 to V5, P1)
//   S:close:NAME                  close a valve or stop the pump
//   S:gt:NAME:VALUE               set the travel-time constant, VALUE in [0.1, 1.0]
//   S:fail:TARGET:KIND[:VALUE]    start a malfunction (see Malfunction.h)
//   S:repair:TARGET[:KIND]        end one kind, or every malfunction of TARGET;
//                                 TARGET "all" ends every malfunction
//   S:ack:TAG                     acknowledge the alarm TAG (see Alarm.h)
//   S:ack:all                     acknowledge every alarm
//   S:shelve:TAG:SECONDS          shelve the alarm TAG for SECONDS of plant
//                                 time, 0 < SECONDS <= 28800 (0: unshelve)
//
// S is whole decimal digits within 64 bits, or a plant time "m:ss" or
// "m:ss.s" as PlantTime.h reads it ("0:05:open:P1" is "25:open:P1");
// NAME is case-sensitive, as the schematic writes it; VALUE is a decimal
// number. parse_command() and command_text() are the only reader and writer
// of the form; command_text() writes S as steps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "model/Malfunction.h"

enum class Action {
    open,    // a valve's "Öppna", the pump's "Starta"
    close,   // a valve's "Stäng", the pump's "Stoppa"
    set_gt,  // the travel-time dialog's OK
    fail,    // the instructor starts a malfunction
    repair,  // the instructor ends one
    ack,     // the trainee acknowledges an alarm, or all
    shelve,  // the trainee shelves an alarm for a while
};

// Who gave a command. Only the windows' record of a run asks, to tell a
// lesson's malfunction from one the instructor added: the text form, the
// log and every file are the same whoever gave it, and a command read from
// a text is a person's.
enum class Origin {
    person,      // the trainee, the instructor's window, a solution's or --at's line
    lesson,      // a lesson's event
    instructor,  // the teacher, from the class's grid, to a trainee's plant
};

struct Command {
    std::uint64_t step = 0;  // given after this many steps
    Action action = Action::open;
    // The component's name, e.g. "V1", "P1", a value's, or an alarm's tag.
    std::string target;
    // set_gt's constant, a malfunction's value, shelve's seconds; else unused.
    double value = 0.0;
    std::optional<FaultKind> fault = {};  // the malfunction of fail and repair
    Origin origin = Origin::person;

    friend bool operator==(const Command&, const Command&) = default;
};

// The travel-time constants a command may set: what the dialog offers.
inline constexpr double kMinGt = 0.1;
inline constexpr double kMaxGt = 1.0;

// Reads the text form. The failure says what was wrong and what was
// expected, e.g. "unknown component 'V9', expected V1 to V5 or P1"; it does
// not repeat the text.
Result<Command> parse_command(std::string_view text);

// The text form of `command`, which parse_command() reads back as the same
// command; the value is written as the shortest text that reads back exact.
std::string command_text(const Command& command);

// Whether `command` could be given: a known target for its action and a
// value in range. The failure is worded as parse_command()'s.
Status check_command(const Command& command);

// The codes of parse_command()'s and check_command()'s own failures (context
// "Command"; a malfunction's check gives check_fault()'s). Text from the
// command is quoted; a malfunction's kind is a phrase of the context
// "Malfunction" followed by its name as the command writes it.
namespace command_problems {
extern const ProblemCode kUnknownComponent;  // unknown component %1, expected V1 to V5 or P1
extern const ProblemCode kBadGt;             // bad value %1, expected a number in [0.1, 1.0]
extern const ProblemCode kRepairAllKind;     // repair:all takes no kind
extern const ProblemCode
    kUnknownRepairTarget;            // unknown target %1, expected V1 to V5, P1, F1, VX1, a shown v
extern const ProblemCode kFailForm;  // expected S:fail:TARGET:KIND or S:fail:TARGET:KIND:VALUE
extern const ProblemCode kRepairForm;  // expected S:repair:TARGET or S:repair:TARGET:KIND
extern const ProblemCode
    kUnknownMalfunction;  // unknown malfunction %1, expected stuck, leak, slow, trip, wo
extern const ProblemCode kNeedsValue;    // %1 needs a value: S:fail:TARGET:%2:VALUE
extern const ProblemCode kTakesNoValue;  // %1 takes no value: S:fail:TARGET:%2
extern const ProblemCode kBadValue;      // bad value %1, expected a number
extern const ProblemCode kBadTagOrAll;  // bad alarm tag %1, expected a tag such as F1-DIRTY, or all
extern const ProblemCode kBadTag;       // bad alarm tag %1, expected a tag such as F1-DIRTY
extern const ProblemCode kBadShelving;  // bad shelving time, expected seconds from 0 to 28800
extern const ProblemCode kAckForm;      // expected S:ack:TAG or S:ack:all
extern const ProblemCode kShelveForm;   // expected S:shelve:TAG:SECONDS
extern const ProblemCode kBadSeconds;   // bad value %1, expected seconds from 0 to 28800
extern const ProblemCode kCommandForm;  // expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE
extern const ProblemCode kBadTime;      // bad time %1, expected m:ss or m:ss.s, e.g. 1:30 or 1:30.4
extern const ProblemCode kBadStep;      // bad step %1, expected a whole number, 0 or more
extern const ProblemCode
    kUnknownAction;                  // unknown action %1, expected open, close, gt, fail, repair, a
extern const ProblemCode kGtForm;    // expected S:gt:NAME:VALUE
extern const ProblemCode kNameForm;  // expected S:%1:NAME
}  // namespace command_problems
// Every code above, in order.
std::span<const ProblemCode* const> command_problem_codes();
