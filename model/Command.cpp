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

namespace {

struct ActionName {
    Action action;
    std::string_view name;
};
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
    return "?";
}

// The fields of `text` between its colons; an empty text gives one field.
std::vector<std::string_view> split_fields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos;
         colon = text.find(':', start)) {
        fields.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

Status unknown_target(std::string_view target) {
    return Status::error("unknown component " + quote_text(target) + ", expected V1 to V5 or P1");
}

Status bad_gt(std::string_view text) {
    return Status::error("bad value " + quote_text(text) + ", expected a number in [0.1, 1.0]");
}

Status check_malfunction(const Command& command) {
    if (command.action == Action::fail) {
        return check_fault(command.target, *command.fault, command.value);
    }
    if (command.target == "all") {
        if (command.fault) {
            return Status::error("repair:all takes no kind");
        }
        return Status();
    }
    const std::vector<FaultKind> kinds = fault_kinds_for(command.target);
    if (kinds.empty()) {
        return Status::error("unknown target " + quote_text(command.target) +
                             ", expected V1 to V5, P1, F1, VX1, a shown value such as "
                             "N3.tryck, or all");
    }
    if (command.fault && std::find(kinds.begin(), kinds.end(), *command.fault) == kinds.end()) {
        return check_fault(command.target, *command.fault, 0.0);
    }
    return Status();
}

// The rest of a fail or repair command: TARGET:KIND[:VALUE] or TARGET[:KIND].
Result<Command> parse_malfunction(const std::vector<std::string_view>& fields, Command command) {
    const bool fail = command.action == Action::fail;
    const char* form = fail ? "expected S:fail:TARGET:KIND or S:fail:TARGET:KIND:VALUE"
                            : "expected S:repair:TARGET or S:repair:TARGET:KIND";
    if (fields.size() < (fail ? 4u : 3u) || fields.size() > (fail ? 5u : 4u)) {
        return Status::error(form);
    }
    command.target = std::string(fields[2]);
    if (fields.size() > 3) {
        command.fault = fault_kind(fields[3]);
        if (!command.fault) {
            return Status::error("unknown malfunction " + quote_text(fields[3]) +
                                 ", expected stuck, leak, slow, trip, worn, fouling, "
                                 "nobackflush, frozen or bias");
        }
    }
    if (fail) {
        const bool valued = fault_has_value(*command.fault);
        if (valued != (fields.size() == 5)) {
            return Status::error(
                std::string(fault_kind_name(*command.fault)) +
                (valued ? " needs a value: S:fail:TARGET:" : " takes no value: S:fail:TARGET:") +
                std::string(fault_kind_name(*command.fault)) + (valued ? ":VALUE" : ""));
        }
        if (valued) {
            const auto value = read_finite(fields[4]);
            if (!value) {
                return Status::error("bad value " + quote_text(fields[4]) + ", expected a number");
            }
            command.value = *value;
        }
    }
    if (Status status = check_malfunction(command); !status.ok()) {
        return status;
    }
    return command;
}

Status check_alarm_command(const Command& command) {
    const bool ack = command.action == Action::ack;
    if (!(ack && command.target == "all") && !valid_alarm_tag(command.target)) {
        return Status::error("bad alarm tag " + quote_text(command.target) +
                             (ack ? ", expected a tag such as F1-DIRTY, or all"
                                  : ", expected a tag such as F1-DIRTY"));
    }
    if (!ack && !(command.value >= 0.0 && command.value <= kMaxShelveSeconds)) {
        return Status::error("bad shelving time, expected seconds from 0 to 28800");
    }
    return Status();
}

// The rest of an ack or shelve command: TAG or TAG:SECONDS.
Result<Command> parse_alarm_command(const std::vector<std::string_view>& fields, Command command) {
    const bool ack = command.action == Action::ack;
    if (fields.size() != (ack ? 3u : 4u)) {
        return Status::error(ack ? "expected S:ack:TAG or S:ack:all"
                                 : "expected S:shelve:TAG:SECONDS");
    }
    command.target = std::string(fields[2]);
    if (!ack) {
        const auto seconds = read_finite(fields[3]);
        if (!seconds) {
            return Status::error("bad value " + quote_text(fields[3]) +
                                 ", expected seconds from 0 to 28800");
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
    if (fields.size() < (timed ? 4u : 3u)) {
        return Status::error("expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE");
    }
    Command command;
    if (timed) {
        const std::string_view time = text.substr(0, fields[0].size() + 1 + fields[1].size());
        const auto step = parse_plant_time(time);
        if (!step) {
            return Status::error("bad time " + quote_text(time) +
                                 ", expected m:ss or m:ss.s, e.g. 1:30 or 1:30.4");
        }
        command.step = *step;
        fields.erase(fields.begin());
    } else {
        const auto step = parse_whole(fields[0]);
        if (!step) {
            return Status::error("bad step " + quote_text(fields[0]) +
                                 ", expected a whole number, 0 or more");
        }
        command.step = *step;
    }
    const auto action = std::find_if(kActions.begin(), kActions.end(),
                                     [&](const ActionName& a) { return a.name == fields[1]; });
    if (action == kActions.end()) {
        return Status::error("unknown action " + quote_text(fields[1]) +
                             ", expected open, close, gt, fail, repair, ack or shelve");
    }
    command.action = action->action;
    if (command.action == Action::fail || command.action == Action::repair) {
        return parse_malfunction(fields, std::move(command));
    }
    if (command.action == Action::ack || command.action == Action::shelve) {
        return parse_alarm_command(fields, std::move(command));
    }
    if (command.action == Action::set_gt && fields.size() != 4) {
        return Status::error("expected S:gt:NAME:VALUE");
    }
    if (command.action != Action::set_gt && fields.size() != 3) {
        return Status::error("expected S:" + std::string(fields[1]) + ":NAME");
    }
    command.target = std::string(fields[2]);
    if (!is_one_of(kCommandableNames, command.target)) {
        return unknown_target(fields[2]);
    }
    if (command.action == Action::set_gt) {
        const auto gt = read_finite(fields[3]);
        if (!gt || !(*gt >= kMinGt && *gt <= kMaxGt)) {
            return bad_gt(fields[3]);
        }
        command.value = *gt;
    }
    return command;
}

std::string command_text(const Command& command) {
    std::string text = std::to_string(command.step);
    text.append(":").append(action_name(command.action)).append(":").append(command.target);
    if (command.fault) {
        text.append(":").append(fault_kind_name(*command.fault));
    }
    const bool valued = command.action == Action::set_gt || command.action == Action::shelve ||
                        (command.action == Action::fail && fault_has_value(*command.fault));
    if (valued) {
        text.append(":").append(number_text(command.value));
    }
    return text;
}

Status check_command(const Command& command) {
    if (command.action == Action::fail || command.action == Action::repair) {
        if (command.action == Action::fail && !command.fault) {
            return Status::error("expected S:fail:TARGET:KIND or S:fail:TARGET:KIND:VALUE");
        }
        return check_malfunction(command);
    }
    if (command.action == Action::ack || command.action == Action::shelve) {
        return check_alarm_command(command);
    }
    if (!is_one_of(kCommandableNames, command.target)) {
        return unknown_target(command.target);
    }
    if (command.action == Action::set_gt && !(command.value >= kMinGt && command.value <= kMaxGt)) {
        return bad_gt(number_text(command.value));
    }
    return Status();
}
