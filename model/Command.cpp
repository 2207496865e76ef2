// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Command.h"

#include "base/NumberText.h"
#include "base/QuoteText.h"
#include "base/WholeNumber.h"
#include "model/Alarm.h"
#include "model/ComponentNames.h"
#include "model/PlantTime.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace command_problems {
// In these messages %1 and %2 stand for the arguments passed to Status::problem, in that order, so
// a change to the placeholders must go together with a change at the place that raises the code.
const ProblemCode kUnknownComponent{"Command", "unknown component %1, expected V1 to V5 or P1"};
// The limits are written out as text here, while the tests compare with kMinGt and kMaxGt, so the
// two must be changed together. The same goes for 28800 and kMaxShelveSeconds below.
const ProblemCode kBadGt{"Command", "bad value %1, expected a number in [0.1, 1.0]"};
const ProblemCode kRepairAllKind{"Command", "repair:all takes no kind"};
const ProblemCode kUnknownRepairTarget{
    "Command",
    "unknown target %1, expected V1 to V5, P1, F1, VX1, a shown value such as N3.tryck, or all"};
const ProblemCode kFailForm{"Command", "expected S:fail:TARGET:KIND or S:fail:TARGET:KIND:VALUE"};
const ProblemCode kRepairForm{"Command", "expected S:repair:TARGET or S:repair:TARGET:KIND"};
const ProblemCode kUnknownMalfunction{"Command",
                                      "unknown malfunction %1, expected stuck, leak, slow, trip, "
                                      "worn, fouling, nobackflush, frozen or bias"};
const ProblemCode kNeedsValue{"Command", "%1 needs a value: S:fail:TARGET:%2:VALUE"};
const ProblemCode kTakesNoValue{"Command", "%1 takes no value: S:fail:TARGET:%2"};
const ProblemCode kBadValue{"Command", "bad value %1, expected a number"};
const ProblemCode kBadTagOrAll{"Command",
                               "bad alarm tag %1, expected a tag such as F1-DIRTY, or all"};
const ProblemCode kBadTag{"Command", "bad alarm tag %1, expected a tag such as F1-DIRTY"};
// Raised for a number outside the range, and takes no argument. Text that cannot be read as a
// number gets kBadSeconds instead, which quotes it.
const ProblemCode kBadShelving{"Command", "bad shelving time, expected seconds from 0 to 28800"};
const ProblemCode kAckForm{"Command", "expected S:ack:TAG or S:ack:all"};
const ProblemCode kShelveForm{"Command", "expected S:shelve:TAG:SECONDS"};
const ProblemCode kBadSeconds{"Command", "bad value %1, expected seconds from 0 to 28800"};
const ProblemCode kCommandForm{"Command", "expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE"};
const ProblemCode kBadTime{"Command", "bad time %1, expected m:ss or m:ss.s, e.g. 1:30 or 1:30.4"};
const ProblemCode kBadStep{"Command", "bad step %1, expected a whole number, 0 or more"};
const ProblemCode kUnknownAction{
    "Command", "unknown action %1, expected open, close, gt, fail, repair, ack or shelve"};
const ProblemCode kGtForm{"Command", "expected S:gt:NAME:VALUE"};
const ProblemCode kNameForm{"Command", "expected S:%1:NAME"};
}  // namespace command_problems

std::span<const ProblemCode* const> command_problem_codes() {
    using namespace command_problems;
    // Static, so the returned span stays valid after the call. The list is kept by hand: a code
    // added above has to be added here too, or callers that walk the list will miss it.
    static const ProblemCode* const kCodes[] = {&kUnknownComponent,
                                                &kBadGt,
                                                &kRepairAllKind,
                                                &kUnknownRepairTarget,
                                                &kFailForm,
                                                &kRepairForm,
                                                &kUnknownMalfunction,
                                                &kNeedsValue,
                                                &kTakesNoValue,
                                                &kBadValue,
                                                &kBadTagOrAll,
                                                &kBadTag,
                                                &kBadShelving,
                                                &kAckForm,
                                                &kShelveForm,
                                                &kBadSeconds,
                                                &kCommandForm,
                                                &kBadTime,
                                                &kBadStep,
                                                &kUnknownAction,
                                                &kGtForm,
                                                &kNameForm};
    return kCodes;
}

namespace {

struct ActionName {
    Action action;
    std::string_view name;
};
// Read in both directions: parse_command looks up the action by name and action_name looks up the
// name by action, so written text can be read back. Keep the size equal to the number of rows: a
// spare row would have an empty name, and the empty field in "5::V1" would match it.
constexpr std::array<ActionName, 7> kActions = {{
    {Action::open, "open"},
    {Action::close, "close"},
    {Action::set_gt, "gt"},
    {Action::fail, "fail"},
    {Action::repair, "repair"},
    {Action::ack, "ack"},
    {Action::shelve, "shelve"},
}};

std::string_view action_name(Action action) {
    for (const ActionName& a : kActions) {
        if (a.action == action) {
            return a.name;
        }
    }
    // Reached when an action has no row in kActions. parse_command would refuse this name as an
    // unknown action.
    return "?";
}

// The fields of `text` between its colons; an empty text gives one field.
std::vector<std::string_view> split_fields(std::string_view text) {
    // The fields are views into `text` and not copies, so the text must outlive them. For example
    // "5:open:V1" gives "5", "open" and "V1", and "5:" gives "5" and an empty field.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos;
         colon = text.find(':', start)) {
        fields.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    // The part after the last colon, or the whole text if there was none. This is why the result
    // has at least one field.
    fields.push_back(text.substr(start));
    return fields;
}

using namespace command_problems;

// Text of the command, quoted for a message.
ProblemArgument quoted(std::string_view text) {
    return problem::text(quote_text(text));
}

Status unknown_target(std::string_view target) {
    return Status::problem(kUnknownComponent, {quoted(target)});
}

Status bad_gt(std::string_view text) {
    return Status::problem(kBadGt, {quoted(text)});
}

// Shared by the parser and check_command, so both apply the same rules. For a fail command the
// fault must already be set, because it is dereferenced without a test: parse_malfunction ensures
// this through its field count, check_command through a test of its own.
Status check_malfunction(const Command& command) {
    if (command.action == Action::fail) {
        return check_fault(command.target, *command.fault, command.value);
    }
    // Fail commands have returned by now, so "all" has its special meaning for repair alone.
    if (command.target == "all") {
        if (command.fault) {
            return Status::problem(kRepairAllKind, {});
        }
        return Status();
    }
    // An empty list of kinds is taken to mean that the target is not known.
    const std::vector<FaultKind> kinds = fault_kinds_for(command.target);
    if (kinds.empty()) {
        return Status::problem(kUnknownRepairTarget, {quoted(command.target)});
    }
    // A repair without a kind is accepted for a known target. With a kind that the target does not
    // have, check_fault supplies the message; a repair carries no value, so 0.0 is passed.
    if (command.fault && std::find(kinds.begin(), kinds.end(), *command.fault) == kinds.end()) {
        return check_fault(command.target, *command.fault, 0.0);
    }
    return Status();
}

// The rest of a fail or repair command: TARGET:KIND[:VALUE] or TARGET[:KIND].
Result<Command> parse_malfunction(const std::vector<std::string_view>& fields, Command command) {
    const bool fail = command.action == Action::fail;
    // The counts include the step and the action. A fail has 4 or 5 fields, as in
    // "5:fail:V1:stuck", and a repair has 3 or 4. A plant time has already been reduced to one
    // field by parse_command.
    if (fields.size() < (fail ? 4u : 3u) || fields.size() > (fail ? 5u : 4u)) {
        return Status::problem(fail ? kFailForm : kRepairForm, {});
    }
    command.target = std::string(fields[2]);
    if (fields.size() > 3) {
        command.fault = fault_kind(fields[3]);
        if (!command.fault) {
            return Status::problem(kUnknownMalfunction, {quoted(fields[3])});
        }
    }
    if (fail) {
        const bool valued = fault_has_value(*command.fault);
        // The value must be present exactly when the kind takes one. A mismatch either way is an
        // error, so a superfluous value is reported and not silently dropped.
        if (valued != (fields.size() == 5)) {
            // The kind in words, then as the command writes it.
            const std::string kind(fault_kind_name(*command.fault));
            return Status::problem(valued ? kNeedsValue : kTakesNoValue,
                                   {problem::phrase(kind, "Malfunction"), problem::text(kind)});
        }
        if (valued) {
            const auto value = read_finite(fields[4]);
            if (!value) {
                return Status::problem(kBadValue, {quoted(fields[4])});
            }
            command.value = *value;
        }
    }
    // Runs last because it needs the target, kind and value together; until here the value has
    // only been tested for being a finite number.
    if (Status status = check_malfunction(command); !status.ok()) {
        return status;
    }
    return command;
}

Status check_alarm_command(const Command& command) {
    const bool ack = command.action == Action::ack;
    // The word "all" is let through for ack alone; for shelve it has to pass as a tag like any
    // other text.
    if (!(ack && command.target == "all") && !valid_alarm_tag(command.target)) {
        return Status::problem(ack ? kBadTagOrAll : kBadTag, {quoted(command.target)});
    }
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. Both ends are allowed, so 0 seconds is valid.
    if (!ack && !(command.value >= 0.0 && command.value <= kMaxShelveSeconds)) {
        return Status::problem(kBadShelving, {});
    }
    return Status();
}

// The rest of an ack or shelve command: TAG or TAG:SECONDS.
Result<Command> parse_alarm_command(const std::vector<std::string_view>& fields, Command command) {
    const bool ack = command.action == Action::ack;
    if (fields.size() != (ack ? 3u : 4u)) {
        return Status::problem(ack ? kAckForm : kShelveForm, {});
    }
    command.target = std::string(fields[2]);
    if (!ack) {
        const auto seconds = read_finite(fields[3]);
        if (!seconds) {
            return Status::problem(kBadSeconds, {quoted(fields[3])});
        }
        command.value = *seconds;
    }
    if (Status status = check_alarm_command(command); !status.ok()) {
        return status;
    }
    return command;
}

}  // namespace

Result<Command> parse_command(std::string_view text) {
    std::vector<std::string_view> fields = split_fields(text);
    // A plant time "m:ss" takes two fields; no action starts with a digit.
    const bool timed =
        fields.size() > 1 && !fields[1].empty() && fields[1][0] >= '0' && fields[1][0] <= '9';
    // Guarantees that step, action and target exist, so fields[1] and fields[2] can be read below
    // without further tests. A time takes one field more, hence 4.
    if (fields.size() < (timed ? 4u : 3u)) {
        return Status::problem(kCommandForm, {});
    }
    Command command;
    if (timed) {
        // Cuts the time out of the original text again, colon included: for "1:30:open:V1" the
        // length is 1 + 1 + 2 = 4, which gives "1:30".
        const std::string_view time = text.substr(0, fields[0].size() + 1 + fields[1].size());
        const auto step = parse_plant_time(time);
        if (!step) {
            return Status::problem(kBadTime, {quoted(time)});
        }
        command.step = *step;
        // Moves the action to index 1 and the target to index 2, as in the form with a step, so
        // the rest of the parsing is the same for both. It has to follow the cut above, which
        // needs both time fields.
        fields.erase(fields.begin());
    } else {
        const auto step = parse_whole(fields[0]);
        if (!step) {
            return Status::problem(kBadStep, {quoted(fields[0])});
        }
        command.step = *step;
    }
    const auto action = std::find_if(kActions.begin(), kActions.end(),
                                     [&](const ActionName& a) { return a.name == fields[1]; });
    if (action == kActions.end()) {
        return Status::problem(kUnknownAction, {quoted(fields[1])});
    }
    command.action = action->action;
    if (command.action == Action::fail || command.action == Action::repair) {
        return parse_malfunction(fields, std::move(command));
    }
    if (command.action == Action::ack || command.action == Action::shelve) {
        return parse_alarm_command(fields, std::move(command));
    }
    if (command.action == Action::set_gt && fields.size() != 4) {
        return Status::problem(kGtForm, {});
    }
    if (command.action != Action::set_gt && fields.size() != 3) {
        // The name has matched a row of kActions by now, so it goes into the message without
        // quotes.
        return Status::problem(kNameForm, {problem::text(std::string(fields[1]))});
    }
    command.target = std::string(fields[2]);
    // Tested before the value, so a command with both a bad name and a bad value is reported for
    // its name.
    if (!is_one_of(kCommandableNames, command.target)) {
        return unknown_target(fields[2]);
    }
    if (command.action == Action::set_gt) {
        const auto gt = read_finite(fields[3]);
        // Unreadable text and a number out of range give the same message. The test for an empty
        // result must stay first, since the comparisons dereference it.
        if (!gt || !(*gt >= kMinGt && *gt <= kMaxGt)) {
            return bad_gt(fields[3]);
        }
        command.value = *gt;
    }
    return command;
}

// Writes the form that parse_command reads. The time is always written as a step number, so a
// command entered with "1:30" comes out with the step it was converted to.
std::string command_text(const Command& command) {
    std::string text = std::to_string(command.step);
    text.append(":").append(action_name(command.action)).append(":").append(command.target);
    if (command.fault) {
        text.append(":").append(fault_kind_name(*command.fault));
    }
    // A repair may name a kind but is written without a value. A fail command must have its fault
    // set before it gets here, since the kind decides whether a value follows.
    const bool valued = command.action == Action::set_gt || command.action == Action::shelve ||
                        (command.action == Action::fail && fault_has_value(*command.fault));
    if (valued) {
        text.append(":").append(number_text(command.value));
    }
    return text;
}

// Applies the parser's rules to a command that is already filled in, through the same helpers, so
// a change to a rule there reaches both. The step is not examined.
Status check_command(const Command& command) {
    if (command.action == Action::fail || command.action == Action::repair) {
        // Must come before check_malfunction, which dereferences the fault of a fail command.
        if (command.action == Action::fail && !command.fault) {
            return Status::problem(kFailForm, {});
        }
        return check_malfunction(command);
    }
    if (command.action == Action::ack || command.action == Action::shelve) {
        return check_alarm_command(command);
    }
    if (!is_one_of(kCommandableNames, command.target)) {
        return unknown_target(command.target);
    }
    // Negated for the same reason as the shelving range: a NaN value is refused. There is no
    // source text to quote here, so the message shows the number as number_text writes it.
    if (command.action == Action::set_gt && !(command.value >= kMinGt && command.value <= kMaxGt)) {
        return bad_gt(number_text(command.value));
    }
    return Status();
}
