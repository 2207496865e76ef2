// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Snapshot.h"

#include <algorithm>
#include <charconv>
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

namespace {

using Field = PlantValue;

constexpr std::string_view kMagic = "morvika-snapshot";
constexpr std::string_view kStepName = "step";
constexpr std::string_view kFaultName = "fault";
constexpr std::string_view kArmedName = "armed";
constexpr std::string_view kAlarmName = "alarm";
// An on-delay's count is at most an hour of steps; more is not a count.
constexpr std::uint64_t kMaxHeld = 3600 * kStepsPerSecond + 1;
// A snapshot is a few kilobytes; anything much larger is not one.
constexpr std::size_t kMaxFileSize = 64 * 1024;

// A bound of a range, as plainly as it is written in the table.
std::string bound_text(double bound) {
    char text[32];
    return std::string(
        text, std::to_chars(text, text + sizeof text, bound, std::chars_format::fixed).ptr);
}

std::string range_text(const Field& field) {
    return "[" + bound_text(field.min) + ", " + bound_text(field.max) + "]";
}

// The value of `field` that `text` gives, or the problem with it.
Result<double> parse_value(const Field& field, std::string_view text) {
    if (field.flag) {
        if (text != "0" && text != "1") {
            return Status::error(std::string(field.name) + " must be 0 or 1, not " +
                                 quote_text(text));
        }
        return text == "1" ? 1.0 : 0.0;
    }
    const auto value = read_number(text);
    if (!value) {
        return Status::error(std::string(field.name) + " " + quote_text(text) + " is not a number");
    }
    if (!std::isfinite(*value)) {
        return Status::error(std::string(field.name) + " " + quote_text(text) +
                             " is not a finite number");
    }
    if (*value < field.min) {
        return Status::error(std::string(field.name) + " " + escape_text(text) +
                             (field.max == std::numeric_limits<double>::max()
                                  ? " is below " + bound_text(field.min)
                                  : " is out of range " + range_text(field)));
    }
    if (*value > field.max) {
        return Status::error(std::string(field.name) + " " + escape_text(text) +
                             " is out of range " + range_text(field));
    }
    return *value;
}

// The pressure of each fixed node as the layout builds it, by the index of
// its "tryck" field; a fixed node keeps that pressure for ever.
std::vector<std::pair<std::size_t, double>> fixed_node_pressures() {
    NullGraphics canvas;
    Kretslopp circuit(canvas);
    const auto fields = plant_values();
    std::vector<std::pair<std::size_t, double>> fixed;
    for (const NOD* node : circuit.nodes()) {
        if (node->is_reglerbar()) {
            continue;
        }
        const std::string name = node->get_namn() + ".tryck";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name == name) {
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
    static const auto kFixed = fixed_node_pressures();
    const auto fields = plant_values();
    for (const auto& [index, pressure] : kFixed) {
        if (state.values[index] != pressure) {
            const std::string held = number_text(state.values[index]);
            return Status::error(std::string(fields[index].name) + " " + held +
                                 " is not the pressure of this fixed node, which the plant "
                                 "holds at " +
                                 number_text(pressure));
        }
    }
    return Status();
}

// Reads "TARGET KIND [VALUE]" of a fault line into `state`.
Status read_fault(std::string_view text, PlantState& state) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    if (words.size() < 2 || words.size() > 3) {
        return Status::error("expected 'fault TARGET KIND' or 'fault TARGET KIND VALUE', not " +
                             quote_text(text));
    }
    const auto kind = fault_kind(words[1]);
    if (!kind) {
        return Status::error("unknown malfunction " + quote_text(words[1]));
    }
    const bool valued = fault_has_value(*kind) || *kind == FaultKind::frozen;
    if (valued != (words.size() == 3)) {
        return Status::error(std::string(fault_kind_name(*kind)) +
                             (valued ? " needs a value" : " takes no value"));
    }
    Fault fault{std::string(words[0]), *kind, 0.0};
    if (valued) {
        const auto value = read_finite(words[2]);
        if (!value) {
            return Status::error("the value " + quote_text(words[2]) + " is not a finite number");
        }
        fault.value = *value;
    }
    if (Status status = check_fault(fault.target, fault.kind, fault.value); !status.ok()) {
        return status;
    }
    for (const Fault& other : state.faults) {
        if (other.target == fault.target && other.kind == fault.kind) {
            return Status::error("the malfunction " + std::string(fault_kind_name(fault.kind)) +
                                 " of " + quote_text(fault.target) + " is given twice");
        }
    }
    state.faults.push_back(std::move(fault));
    return Status();
}

// Reads "TAG STATE HELD SINCE SHELVED_UNTIL" of an alarm line into
// `state`; the steps are checked against the state's step at the end.
Status read_alarm(std::string_view text, PlantState& state) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t blank = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    if (words.size() != 5) {
        return Status::error("expected 'alarm TAG STATE HELD SINCE SHELVED_UNTIL', not " +
                             quote_text(text));
    }
    AlarmRecord record;
    record.tag = std::string(words[0]);
    if (!valid_alarm_tag(record.tag)) {
        return Status::error("bad alarm tag " + quote_text(words[0]));
    }
    const auto alarm = alarm_state(words[1]);
    if (!alarm) {
        return Status::error("unknown alarm state " + quote_text(words[1]) +
                             ", expected normal, active, acknowledged or returned");
    }
    record.status.state = *alarm;
    const auto held = parse_whole(words[2]);
    const auto since = parse_whole(words[3]);
    const auto until = parse_whole(words[4]);
    if (!held || !since || !until || *held > kMaxHeld) {
        return Status::error("bad alarm counts " + quote_text(text.substr(words[0].size() + 1)) +
                             ", expected the state and three whole numbers");
    }
    record.status.held = static_cast<std::uint32_t>(*held);
    record.status.since = *since;
    record.status.shelved_until = *until;
    for (const AlarmRecord& other : state.alarms) {
        if (other.tag == record.tag) {
            return Status::error("the alarm " + quote_text(record.tag) + " is given twice");
        }
    }
    state.alarms.push_back(std::move(record));
    return Status();
}

// Reads the command of an armed line into `state`.
Status read_armed(std::string_view text, std::size_t line_number,
                  std::vector<std::size_t>& armed_lines, PlantState& state) {
    Result<Command> command = parse_command(text);
    if (!command) {
        return Status::error("bad armed command " + quote_text(text) + ": " +
                             command.status().message());
    }
    state.armed.push_back(std::move(*command));
    armed_lines.push_back(line_number);
    return Status();
}

}  // namespace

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

void restore(Kretsloppsfalt& circuit, const PlantState& state) {
    const auto fields = plant_values();
    for (std::size_t i = 0; i < kValueCount; ++i) {
        fields[i].set(circuit, state.values[i]);
    }
    set_faults(circuit, state.faults);
}

std::string to_text(const PlantState& state) {
    std::string text;
    text.reserve(2048);
    // The lowest version that holds the state: 1 without malfunctions,
    // armed commands or alarms away from rest, 2 without alarms.
    const int version = !state.alarms.empty()                         ? 3
                        : state.faults.empty() && state.armed.empty() ? 1
                                                                      : 2;
    text.append(kMagic).append(" ").append(std::to_string(version)).append("\n");
    text.append(kStepName).append(" ").append(std::to_string(state.step)).append("\n");
    const auto fields = plant_values();
    for (std::size_t i = 0; i < kValueCount; ++i) {
        text.append(fields[i].name).append(" ");
        if (fields[i].flag) {
            text.append(state.values[i] != 0.0 ? "1" : "0");
        } else {
            text.append(number_text(state.values[i]));
        }
        text.append("\n");
    }
    for (const Fault& fault : state.faults) {
        text.append(kFaultName).append(" ").append(fault.target).append(" ");
        text.append(fault_kind_name(fault.kind));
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

Result<PlantState> from_text(std::string_view text) {
    if (text.empty()) {
        return Status::error("the file is empty");
    }
    if (text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos) {
        return Status::error(
            "the lines end in CR only (old Mac style); a snapshot's lines end in LF or CR LF");
    }
    if (text.back() != '\n') {
        return Status::error("the last line has no line end: the file is cut short");
    }
    const auto fields = plant_values();
    PlantState state;
    std::vector<bool> seen(kValueCount + 1, false);  // the fields, then the step
    int version = 1;
    std::vector<std::size_t> armed_lines;  // the line of each armed command
    std::size_t line_number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++line_number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (line_number == 1) {
            if (!line.starts_with(std::string(kMagic) + " ")) {
                return Status::error(
                    "not a Morvika snapshot: the first line is not " +
                    quote_text(std::string(kMagic) + " 1") + " or " +
                    quote_text(std::string(kMagic) + " " + std::to_string(kVersion)));
            }
            const std::string_view named = line.substr(kMagic.size() + 1);
            if (named != "1" && named != "2" && named != "3") {
                return Status::error("unknown snapshot version " + quote_text(named) +
                                     "; this program reads versions 1 to " +
                                     std::to_string(kVersion));
            }
            version = named[0] - '0';
            continue;
        }
        // Blank lines and comments, also indented ones, are skipped.
        const std::size_t first_mark = line.find_first_not_of(" \t");
        if (first_mark == std::string_view::npos || line[first_mark] == '#') {
            continue;
        }
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) {
            return Status::error(where + "expected a field name, a blank and a value, not " +
                                 quote_text(line));
        }
        const std::string_view name = line.substr(0, blank);
        const std::string_view value = line.substr(blank + 1);
        if (version >= 3 && name == kAlarmName) {
            if (const Status read = read_alarm(value, state); !read.ok()) {
                return Status::error(where + read.message());
            }
            continue;
        }
        if (version >= 2 && (name == kFaultName || name == kArmedName)) {
            const Status read = name == kFaultName
                                    ? read_fault(value, state)
                                    : read_armed(value, line_number, armed_lines, state);
            if (!read.ok()) {
                return Status::error(where + read.message());
            }
            continue;
        }
        std::size_t index = kValueCount;
        if (name != kStepName) {
            index = 0;
            while (index < kValueCount && fields[index].name != name) {
                ++index;
            }
            if (index == kValueCount) {
                return Status::error(where + "unknown field " + quote_text(name));
            }
        }
        if (seen[index]) {
            return Status::error(where + "field " + quote_text(name) + " is given twice");
        }
        seen[index] = true;
        if (index == kValueCount) {
            const auto step = parse_whole(value);
            if (!step) {
                return Status::error(where + "step " + quote_text(value) +
                                     " is not a whole number");
            }
            if (*step > kMaxStep) {
                return Status::error(where + "step " + escape_text(value) +
                                     " is beyond the last step a plant can reach (" +
                                     std::to_string(kMaxStep) +
                                     ", a thousand years of plant time)");
            }
            state.step = *step;
        } else {
            const Result<double> read = parse_value(fields[index], value);
            if (!read) {
                return Status::error(where + read.status().message());
            }
            state.values[index] = *read;
        }
    }
    if (!seen[kValueCount]) {
        return Status::error("field " + quote_text(kStepName) + " is missing");
    }
    for (std::size_t i = 0; i < kValueCount; ++i) {
        if (!seen[i]) {
            return Status::error("field " + quote_text(fields[i].name) + " is missing");
        }
    }
    if (Status fixed = check_fixed_nodes(state); !fixed) {
        return fixed;
    }
    for (std::size_t i = 0; i < state.armed.size(); ++i) {
        if (state.armed[i].step <= state.step) {
            return Status::error("line " + std::to_string(armed_lines[i]) +
                                 ": the armed command at step " +
                                 std::to_string(state.armed[i].step) +
                                 " is not after the snapshot's step " + std::to_string(state.step));
        }
    }
    for (const AlarmRecord& alarm : state.alarms) {
        const AlarmStatus& a = alarm.status;
        const bool raised = a.state == AlarmState::active || a.state == AlarmState::acknowledged;
        if (a.since > state.step || (a.shelved_until != 0 && a.shelved_until <= state.step) ||
            (a.shelved_until != 0 && (a.state != AlarmState::normal || a.held != 0)) ||
            (raised && a.held != 0)) {
            return Status::error("the alarm " + quote_text(alarm.tag) +
                                 " has a state its steps cannot give at the snapshot's step " +
                                 std::to_string(state.step));
        }
    }
    // Due in step order, those of one step in the order written.
    std::stable_sort(state.armed.begin(), state.armed.end(),
                     [](const Command& a, const Command& b) { return a.step < b.step; });
    return state;
}

Status save_file(const std::string& path, const PlantState& state) {
    return replace_file(path, to_text(state));
}

Result<PlantState> load_file(const std::string& path) {
    Result<std::string> text = read_small_file(path, kMaxFileSize, "a snapshot");
    if (!text) {
        return text.status();
    }
    return from_text(*text);
}

}  // namespace snapshot
