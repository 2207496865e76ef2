// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "base/FileRead.h"
#include "base/FileWrite.h"
#include "base/NumberText.h"
#include "base/QuoteText.h"
#include "base/WholeNumber.h"
#include "display/Graphics.h"
#include "model/Kretslopp.h"
#include "model/PlantValues.h"

namespace snapshot {

namespace problems {
// The numbers in a text follow the order of the arguments given to Status::problem(): kOutOfRange
// takes the line, the field, the text as written, then the two bounds. Changing a text's numbering
// means changing its call too.
const ProblemCode kEmpty{"Snapshot", "the file is empty"};
const ProblemCode kCrOnly{
    "Snapshot", "the lines end in CR only (old Mac style); a snapshot's lines end in LF or CR LF"};
const ProblemCode kCutShort{"Snapshot", "the last line has no line end: the file is cut short"};
const ProblemCode kNotSnapshot{"Snapshot",
                               "not a Morvika snapshot: the first line is not %1 or %2"};
const ProblemCode kUnknownVersion{
    "Snapshot", "unknown snapshot version %1; this program reads versions 1 to %2"};
const ProblemCode kNoValue{"Snapshot",
                           "line %1: expected a field name, a blank and a value, not %2"};
const ProblemCode kBadAlarmLine{
    "Snapshot", "line %1: expected 'alarm TAG STATE HELD SINCE SHELVED_UNTIL', not %2"};
const ProblemCode kBadAlarmTag{"Snapshot", "line %1: bad alarm tag %2"};
const ProblemCode kUnknownAlarmState{
    "Snapshot",
    "line %1: unknown alarm state %2, expected normal, active, acknowledged or returned"};
const ProblemCode kBadAlarmCounts{
    "Snapshot", "line %1: bad alarm counts %2, expected the state and three whole numbers"};
const ProblemCode kAlarmTwice{"Snapshot", "line %1: the alarm %2 is given twice"};
const ProblemCode kBadFaultLine{
    "Snapshot", "line %1: expected 'fault TARGET KIND' or 'fault TARGET KIND VALUE', not %2"};
const ProblemCode kUnknownFault{"Snapshot", "line %1: unknown malfunction %2"};
const ProblemCode kFaultNeedsValue{"Snapshot", "line %1: %2 needs a value"};
const ProblemCode kFaultTakesNoValue{"Snapshot", "line %1: %2 takes no value"};
const ProblemCode kFaultValue{"Snapshot", "line %1: the value %2 is not a finite number"};
const ProblemCode kBadFault{"Snapshot", "line %1: %2"};
const ProblemCode kFaultTwice{"Snapshot", "line %1: the malfunction %2 of %3 is given twice"};
const ProblemCode kBadArmed{"Snapshot", "line %1: bad armed command %2: %3"};
const ProblemCode kUnknownField{"Snapshot", "line %1: unknown field %2"};
const ProblemCode kFieldTwice{"Snapshot", "line %1: field %2 is given twice"};
const ProblemCode kStepNotWhole{"Snapshot", "line %1: step %2 is not a whole number"};
const ProblemCode kStepTooLate{"Snapshot",
                               "line %1: step %2 is beyond the last step a plant can reach (%3, a "
                               "thousand years of plant time)"};
const ProblemCode kFlagNotZeroOrOne{"Snapshot", "line %1: %2 must be 0 or 1, not %3"};
const ProblemCode kNotNumber{"Snapshot", "line %1: %2 %3 is not a number"};
const ProblemCode kNotFinite{"Snapshot", "line %1: %2 %3 is not a finite number"};
const ProblemCode kBelow{"Snapshot", "line %1: %2 %3 is below %4"};
const ProblemCode kOutOfRange{"Snapshot", "line %1: %2 %3 is out of range [%4, %5]"};
const ProblemCode kFieldMissing{"Snapshot", "field %1 is missing"};
const ProblemCode kFixedNode{
    "Snapshot", "%1 %2 is not the pressure of this fixed node, which the plant holds at %3"};
const ProblemCode kArmedTooEarly{
    "Snapshot", "line %1: the armed command at step %2 is not after the snapshot's step %3"};
const ProblemCode kAlarmSteps{
    "Snapshot", "the alarm %1 has a state its steps cannot give at the snapshot's step %2"};
}  // namespace problems

// The array is static because the span only points at it. A new code must be entered here by hand
// as well as defined above.
std::span<const ProblemCode* const> problem_codes() {
    using namespace problems;
    static const ProblemCode* const kCodes[] = {
        &kEmpty,         &kCrOnly,       &kCutShort,     &kNotSnapshot,       &kUnknownVersion,
        &kNoValue,       &kBadAlarmLine, &kBadAlarmTag,  &kUnknownAlarmState, &kBadAlarmCounts,
        &kAlarmTwice,    &kBadFaultLine, &kUnknownFault, &kFaultNeedsValue,   &kFaultTakesNoValue,
        &kFaultValue,    &kBadFault,     &kFaultTwice,   &kBadArmed,          &kUnknownField,
        &kFieldTwice,    &kStepNotWhole, &kStepTooLate,  &kFlagNotZeroOrOne,  &kNotNumber,
        &kNotFinite,     &kBelow,        &kOutOfRange,   &kFieldMissing,      &kFixedNode,
        &kArmedTooEarly, &kAlarmSteps,
    };
    return kCodes;
}

namespace {

using namespace problems;
using problem::decimal;
using problem::whole;

// Text from the file, quoted for a message.
ProblemArgument quoted(std::string_view text) {
    return problem::text(quote_text(text));
}

// A name the program knows (a field's), as it is.
ProblemArgument field_name(std::string_view text) {
    return problem::text(std::string(text));
}

// A malfunction's kind, which a window words in its language.
ProblemArgument kind_name(FaultKind kind) {
    return problem::phrase(std::string(fault_kind_name(kind)), "Malfunction");
}

using Field = PlantValue;

// to_text() writes these words and from_text() matches them exactly, so a changed word makes the
// files already written unreadable.
constexpr std::string_view kMagic = "morvika-snapshot";
constexpr std::string_view kStepName = "step";
constexpr std::string_view kFaultName = "fault";
constexpr std::string_view kArmedName = "armed";
constexpr std::string_view kAlarmName = "alarm";
// An on-delay's count is at most an hour of steps; more is not a count.
constexpr std::uint64_t kMaxHeld = 3600 * kStepsPerSecond + 1;
// A snapshot is a few kilobytes; anything much larger is not one.
constexpr std::size_t kMaxFileSize = 64 * 1024;

// The value of `field` that `text` on line `line` gives, or the problem
// with it. A range's bounds are told as plainly as the table writes them.
Result<double> parse_value(const Field& field, std::string_view text, std::size_t line) {
    // A flag is compared as text, so "1.0" or "01" is refused although it would read as a number.
    if (field.flag) {
        if (text != "0" && text != "1") {
            return Status::problem(kFlagNotZeroOrOne,
                                   {whole(line), field_name(field.name), quoted(text)});
        }
        return text == "1" ? 1.0 : 0.0;
    }
    const auto value = read_number(text);
    if (!value) {
        return Status::problem(kNotNumber, {whole(line), field_name(field.name), quoted(text)});
    }
    // This must come before the range test: a NaN compares false with both bounds and would pass
    // it.
    if (!std::isfinite(*value)) {
        return Status::problem(kNotFinite, {whole(line), field_name(field.name), quoted(text)});
    }
    // A number that reads as one is shown as written, escaped but unquoted.
    const ProblemArgument written = problem::text(escape_text(text));
    if (*value < field.min && field.max == std::numeric_limits<double>::max()) {
        return Status::problem(kBelow,
                               {whole(line), field_name(field.name), written, decimal(field.min)});
    }
    // Both bounds are allowed values: an opening of 1 in the range 0 to 1 passes, 1.01 does not.
    if (*value < field.min || *value > field.max) {
        return Status::problem(kOutOfRange, {whole(line), field_name(field.name), written,
                                             decimal(field.min), decimal(field.max)});
    }
    return *value;
}

// The pressure of each fixed node as the layout builds it, by the index of
// its "tryck" field; a fixed node keeps that pressure for ever.
std::vector<std::pair<std::size_t, double>> fixed_node_pressures() {
    // A throwaway circuit is built just to ask it for the pressures, so they need not be repeated
    // here. The canvas is declared first so that it outlives the circuit that was given it.
    NullGraphics canvas;
    Kretslopp circuit(canvas);
    const auto fields = plant_values();
    std::vector<std::pair<std::size_t, double>> fixed;
    for (const NOD* node : circuit.nodes()) {
        // The solver moves the pressure of an adjustable node, so it has no constant value to hold
        // a file to.
        if (node->is_reglerbar()) {
            continue;
        }
        const std::string name = node->get_namn() + ".tryck";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name == name) {
                // The index in plant_values() is also the index in PlantState::values, which lets
                // check_fixed_nodes() look the pressure up directly.
                fixed.emplace_back(i, node->get_tryck());
            }
        }
    }
    return fixed;
}

// Whether the fixed nodes (N1, N7 and N8) of `state` hold the pressures the
// plant holds them at. A state where one does not is refused rather than
// quietly corrected, so that the file's author learns that the value has no
// effect.
Status check_fixed_nodes(const PlantState& state) {
    // Static, so the circuit is built at the first check only and the pairs are kept for later
    // ones.
    static const auto kFixed = fixed_node_pressures();
    const auto fields = plant_values();
    for (const auto& [index, pressure] : kFixed) {
        // The comparison is exact, with no tolerance: the smallest difference from the held
        // pressure refuses the state.
        if (state.values[index] != pressure) {
            return Status::problem(
                kFixedNode, {field_name(fields[index].name), problem::number(state.values[index]),
                             problem::number(pressure)});
        }
    }
    return Status();
}

// Reads "TARGET KIND [VALUE]" of the fault line `line` into `state`.
Status read_fault(std::string_view text, std::size_t line, PlantState& state) {
    std::vector<std::string_view> words;
    // Splits at every single blank. Without a further blank, min() turns npos into the text's
    // length, and start then passes the end and stops the loop. Two blanks in a row or one at the
    // end give an empty word, which counts: "A B " is three words.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    if (words.size() < 2 || words.size() > 3) {
        return Status::problem(kBadFaultLine, {whole(line), quoted(text)});
    }
    const auto kind = fault_kind(words[1]);
    if (!kind) {
        return Status::problem(kUnknownFault, {whole(line), quoted(words[1])});
    }
    // A frozen fault carries a value whatever fault_has_value() says of it. to_text() decides by
    // the same test, and the two must stay alike or a written fault line could not be read back.
    const bool valued = fault_has_value(*kind) || *kind == FaultKind::frozen;
    // Refuses both mismatches at once: a value missing where the kind needs one, and a value given
    // where it takes none.
    if (valued != (words.size() == 3)) {
        return Status::problem(valued ? kFaultNeedsValue : kFaultTakesNoValue,
                               {whole(line), kind_name(*kind)});
    }
    Fault fault{std::string(words[0]), *kind, 0.0};
    if (valued) {
        const auto value = read_finite(words[2]);
        if (!value) {
            return Status::problem(kFaultValue, {whole(line), quoted(words[2])});
        }
        fault.value = *value;
    }
    // Whether target, kind and value fit together is left to check_fault(); its own problem is
    // placed inside the message that names the line.
    if (Status status = check_fault(fault.target, fault.kind, fault.value); !status.ok()) {
        return Status::problem(kBadFault, {whole(line), problem::failure(status)});
    }
    // One target may have several malfunctions of different kinds; only the same pair of target
    // and kind is a repeat.
    for (const Fault& other : state.faults) {
        if (other.target == fault.target && other.kind == fault.kind) {
            return Status::problem(kFaultTwice,
                                   {whole(line), kind_name(fault.kind), quoted(fault.target)});
        }
    }
    // Added only after the last check, so a refused line leaves the state's faults as they were.
    state.faults.push_back(std::move(fault));
    return Status();
}

// Reads "TAG STATE HELD SINCE SHELVED_UNTIL" of an alarm line into
// `state` from the line `line`; the steps are checked against the state's
// step at the end.
Status read_alarm(std::string_view text, std::size_t line, PlantState& state) {
    std::vector<std::string_view> words;
    // The same split as in read_fault(): a doubled or trailing blank makes an empty word and so a
    // wrong count or a bad word.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    if (words.size() != 5) {
        return Status::problem(kBadAlarmLine, {whole(line), quoted(text)});
    }
    AlarmRecord record;
    record.tag = std::string(words[0]);
    if (!valid_alarm_tag(record.tag)) {
        return Status::problem(kBadAlarmTag, {whole(line), quoted(words[0])});
    }
    const auto alarm = alarm_state(words[1]);
    if (!alarm) {
        return Status::problem(kUnknownAlarmState, {whole(line), quoted(words[1])});
    }
    record.status.state = *alarm;
    const auto held = parse_whole(words[2]);
    const auto since = parse_whole(words[3]);
    const auto until = parse_whole(words[4]);
    // The limit on held also makes the narrowing to 32 bits below lossless. At 5 steps a second it
    // is 3600 * 5 + 1 = 18001.
    if (!held || !since || !until || *held > kMaxHeld) {
        // Quotes the line from behind the tag and its blank, so the message shows the state and
        // the three counts only.
        return Status::problem(kBadAlarmCounts,
                               {whole(line), quoted(text.substr(words[0].size() + 1))});
    }
    record.status.held = static_cast<std::uint32_t>(*held);
    record.status.since = *since;
    record.status.shelved_until = *until;
    // A tag may stand only once, whatever its state, as each record is the whole status of its
    // alarm.
    for (const AlarmRecord& other : state.alarms) {
        if (other.tag == record.tag) {
            return Status::problem(kAlarmTwice, {whole(line), quoted(record.tag)});
        }
    }
    state.alarms.push_back(std::move(record));
    return Status();
}

// Reads the command of an armed line into `state`.
Status read_armed(std::string_view text, std::size_t line_number,
                  std::vector<std::size_t>& armed_lines, PlantState& state) {
    // The rest of the line is handed over whole, blanks included; parse_command() judges its form.
    // Whether its step is late enough is only known once the whole file has been read.
    Result<Command> command = parse_command(text);
    if (!command) {
        return Status::problem(
            kBadArmed, {whole(line_number), quoted(text), problem::failure(command.status())});
    }
    // The two lists grow together, so armed_lines[i] is the line of state.armed[i]. from_text()
    // relies on this when it reports a command that is too early.
    state.armed.push_back(std::move(*command));
    armed_lines.push_back(line_number);
    return Status();
}

}  // namespace

// Reads every value of the table through its getter, in table order, then the active malfunctions.
// The circuit is not changed. Armed commands and alarms are not filled in here, so a caller that
// wants them in the snapshot has to add them to the result.
PlantState capture(const Kretsloppsfalt& circuit, std::uint64_t step) {
    PlantState state;
    state.step = step;
    const auto fields = plant_values();
    for (std::size_t i = 0; i < kValueCount; ++i) {
        state.values[i] = fields[i].get(circuit);
    }
    state.faults = active_faults(circuit);
    return state;
}

// Writes the values as they are, without a range check: from_text() makes that check for a state
// read from a file. The state's step, armed commands and alarms are not applied here, since only
// the circuit is at hand.
void restore(Kretsloppsfalt& circuit, const PlantState& state) {
    const auto fields = plant_values();
    for (std::size_t i = 0; i < kValueCount; ++i) {
        fields[i].set(circuit, state.values[i]);
    }
    // Replaces nothing but the malfunctions; the list comes from the state, as capture() took it
    // or from_text() read it.
    set_faults(circuit, state.faults);
}

// Writes the header, the step, every value in table order, then faults, armed commands and alarms.
// Each line ends in LF, the last one too, because from_text() takes a missing line end as a file
// cut short.
std::string to_text(const PlantState& state) {
    std::string text;
    text.reserve(2048);
    // The lowest version that holds the state: 1 without malfunctions,
    // armed commands or alarms away from rest, 2 without alarms.
    const int version = !state.alarms.empty()                         ? 3
                        : state.faults.empty() && state.armed.empty() ? 1
                                                                      : 2;
    // A plain state at step 453 begins with "morvika-snapshot 1" and "step 453". One alarm raises
    // the version to 3 even without faults or commands, as a lower version does not know alarm
    // lines.
    text.append(kMagic).append(" ").append(std::to_string(version)).append("\n");
    text.append(kStepName).append(" ").append(std::to_string(state.step)).append("\n");
    const auto fields = plant_values();
    for (std::size_t i = 0; i < kValueCount; ++i) {
        text.append(fields[i].name).append(" ");
        if (fields[i].flag) {
            // Anything but zero is written as 1, so the text is one that parse_value() accepts for
            // a flag.
            text.append(state.values[i] != 0.0 ? "1" : "0");
        } else {
            text.append(number_text(state.values[i]));
        }
        text.append("\n");
    }
    for (const Fault& fault : state.faults) {
        text.append(kFaultName).append(" ").append(fault.target).append(" ");
        text.append(fault_kind_name(fault.kind));
        // The same test as in read_fault(), so a value is written exactly where the reader expects
        // one.
        if (fault_has_value(fault.kind) || fault.kind == FaultKind::frozen) {
            text.append(" ").append(number_text(fault.value));
        }
        text.append("\n");
    }
    for (const Command& command : state.armed) {
        text.append(kArmedName).append(" ").append(command_text(command)).append("\n");
    }
    for (const AlarmRecord& alarm : state.alarms) {
        text.append(kAlarmName).append(" ").append(alarm.tag).append(" ");
        text.append(alarm_state_name(alarm.status.state)).append(" ");
        text.append(std::to_string(alarm.status.held)).append(" ");
        text.append(std::to_string(alarm.status.since)).append(" ");
        text.append(std::to_string(alarm.status.shelved_until)).append("\n");
    }
    return text;
}

// Reads line by line: the first names the version, and the first word of each other line picks its
// reader. Checks on a single line are made at once; those that need the whole state, such as
// missing fields or steps against the snapshot's step, wait until the loop is done. The first
// problem ends the reading, and no partly filled state is returned.
Result<PlantState> from_text(std::string_view text) {
    if (text.empty()) {
        return Status::problem(kEmpty, {});
    }
    // Tested before the missing line end, which would also be true of such a file but would tell
    // the user the wrong cause.
    if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
        return Status::problem(kCrOnly, {});
    }
    // The loop below depends on this: with a final LF each search finds a line end. Without it,
    // npos + 1 would wrap to 0, nothing would be removed and the loop would not end.
    if (text.back() != '\n') {
        return Status::problem(kCutShort, {});
    }
    const auto fields = plant_values();
    PlantState state;
    // The last place, index kValueCount, stands for the step, which is not in the table.
    std::vector<bool> seen(kValueCount + 1, false);  // the fields, then the step
    int version = 1;
    std::vector<std::size_t> armed_lines;  // the line of each armed command
    std::size_t line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++line_number;
        // Takes off the CR of a CR LF line end, so both kinds of line end read alike, even mixed
        // in one file.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // The header must be the very first line: this stands before the skipping of blanks and
        // comments, so a comment above the header is refused.
        if (line_number == 1) {
            if (!line.starts_with(std::string(kMagic) + " ")) {
                return Status::problem(
                    kNotSnapshot, {quoted(std::string(kMagic) + " 1"),
                                   quoted(std::string(kMagic) + " " + std::to_string(kVersion))});
            }
            const std::string_view named = line.substr(kMagic.size() + 1);
            // The rest of the line must be exactly the digit; "01" or "1 " is an unknown version.
            // A new version has to be added here as well as in kVersion, and the one-digit
            // conversion below holds up to 9.
            if (named != "1" && named != "2" && named != "3") {
                return Status::problem(
                    kUnknownVersion, {quoted(named), whole(static_cast<std::uint64_t>(kVersion))});
            }
            version = named[0] - '0';
            continue;
        }
        // Blank lines and comments, also indented ones, are skipped.
        const std::size_t first_mark = line.find_first_not_of(" \t");
        if (first_mark == std::string_view::npos || line[first_mark] == '#') {
            continue;
        }
        // The first blank ends the name. An indented field therefore does not pass: " step 5" has
        // an empty name and is reported as an unknown field.
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) {
            return Status::problem(kNoValue, {whole(line_number), quoted(line)});
        }
        const std::string_view name = line.substr(0, blank);
        const std::string_view value = line.substr(blank + 1);
        // In a file of version 1 or 2 an alarm line is not taken here; it goes on to the field
        // search and is refused as an unknown field.
        if (version >= 3 && name == kAlarmName) {
            if (Status read = read_alarm(value, line_number, state); !read.ok()) {
                return read;
            }
            continue;
        }
        // Likewise, fault and armed lines are unknown fields in version 1. They may be repeated,
        // so they leave before the test for fields given twice.
        if (version >= 2 && (name == kFaultName || name == kArmedName)) {
            Status read = name == kFaultName ? read_fault(value, line_number, state)
                                             : read_armed(value, line_number, armed_lines, state);
            if (!read.ok()) {
                return read;
            }
            continue;
        }
        // Starts at the step's place in seen; any other name is searched for in the table, and
        // running off its end means the name is unknown.
        std::size_t index = kValueCount;
        if (name != kStepName) {
            index = 0;
            while (index < kValueCount && fields[index].name != name) {
                ++index;
            }
            if (index == kValueCount) {
                return Status::problem(kUnknownField, {whole(line_number), quoted(name)});
            }
        }
        if (seen[index]) {
            return Status::problem(kFieldTwice, {whole(line_number), quoted(name)});
        }
        seen[index] = true;
        if (index == kValueCount) {
            const auto step = parse_whole(value);
            if (!step) {
                return Status::problem(kStepNotWhole, {whole(line_number), quoted(value)});
            }
            // The step is a whole number here, so it is shown as written, escaped but without
            // quotes.
            if (*step > kMaxStep) {
                return Status::problem(
                    kStepTooLate,
                    {whole(line_number), problem::text(escape_text(value)), whole(kMaxStep)});
            }
            state.step = *step;
        } else {
            Result<double> read = parse_value(fields[index], value, line_number);
            if (!read) {
                return read.status();
            }
            state.values[index] = *read;
        }
    }
    // Nothing gets a default: the step and all the table's values must have been given. The first
    // one missing, in table order, is the one reported.
    if (!seen[kValueCount]) {
        return Status::problem(kFieldMissing, {quoted(kStepName)});
    }
    for (std::size_t i = 0; i < kValueCount; ++i) {
        if (!seen[i]) {
            return Status::problem(kFieldMissing, {quoted(fields[i].name)});
        }
    }
    // Comes after the search for missing fields, so that a pressure never given is reported as
    // missing and not as a wrong one.
    if (Status fixed = check_fixed_nodes(state); !fixed) {
        return fixed;
    }
    // Waits until here because the step line may stand below the armed lines. It must also run
    // before the sort, which would break the match between armed_lines and state.armed.
    for (std::size_t i = 0; i < state.armed.size(); ++i) {
        // A command due at the snapshot's own step is too late to arm: in a snapshot at step 100,
        // one at 100 is refused and one at 101 accepted.
        if (state.armed[i].step <= state.step) {
            return Status::problem(kArmedTooEarly, {whole(armed_lines[i]),
                                                    whole(state.armed[i].step), whole(state.step)});
        }
    }
    for (const AlarmRecord& alarm : state.alarms) {
        const AlarmStatus& a = alarm.status;
        const bool raised = a.state == AlarmState::active || a.state == AlarmState::acknowledged;
        // An alarm cannot have changed after the snapshot. A shelving, where 0 means none, must
        // end after it and goes only with a normal state and no count. A raised alarm has no count
        // either. At step 100, a since of 101 or a shelving until 100 is refused.
        if (a.since > state.step || (a.shelved_until != 0 && a.shelved_until <= state.step) ||
            (a.shelved_until != 0 && (a.state != AlarmState::normal || a.held != 0)) ||
            (raised && a.held != 0)) {
            return Status::problem(kAlarmSteps, {quoted(alarm.tag), whole(state.step)});
        }
    }
    // Due in step order, those of one step in the order written.
    std::stable_sort(state.armed.begin(), state.armed.end(),
                     [](const Command& a, const Command& b) { return a.step < b.step; });
    return state;
}

// The text is complete before the file is touched; the status of the write is handed straight to
// the caller.
Status save_file(const std::string& path, const PlantState& state) {
    return replace_file(path, to_text(state));
}

Result<PlantState> load_file(const std::string& path) {
    // The size limit of 65536 bytes is passed to the reader, so an oversized file picked by
    // mistake is not parsed as a snapshot. A failed read returns its own status, apart from the
    // problems of the text.
    Result<std::string> text = read_small_file(path, kMaxFileSize, "a snapshot");
    if (!text) {
        return text.status();
    }
    return from_text(*text);
}

}  // namespace snapshot
