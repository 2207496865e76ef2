/*
 * Converts operator commands between their colon-separated text and the Command struct, and checks
 * commands already in struct form. parse_command() splits the text, then tests step, action,
 * number of fields, target and value in that order, and returns an error for the first that fails.
 * command_text() writes the same form back, and check_command() applies the target and range rules
 * without any text. The two tables of targets and actions are shared by these functions, so
 * reading, writing and checking agree.
 */
#include "Command.h"

#include "WholeNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <vector>

namespace {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The components an operator can command.
constexpr std::array<std::string_view, 6> kTargets = {"V1", "V2", "V3", "V4", "V5", "P1"};

struct ActionName {
    Action action;
    std::string_view name;
};
// Read in both directions: parse_command() looks up the action by name, action_name() the name by
// action. An action without a row here cannot be parsed and is written as "?".
constexpr std::array<ActionName, 3> kActions = {{
    {Action::open, "open"},
    {Action::close, "close"},
    {Action::set_gt, "gt"},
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
    // The fields are views into `text` and hold only as long as its characters do. A closing colon
    // gives an empty last field: "5:gt:V1:" has four fields, the last one empty.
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
    return Status::error("unknown component " + quoted(target) + ", expected V1 to V5 or P1");
}

// The bounds are written out in the message while the checks use kMinGt and kMaxGt, so a change to
// those must be made here as well.
Status bad_gt(std::string_view text) {
    return Status::error("bad value " + quoted(text) + ", expected a number in [0.1, 1.0]");
}

}  // namespace

Result<Command> parse_command(std::string_view text) {
    const std::vector<std::string_view> fields = split_fields(text);
    // Guards the reads of fields 0 to 2 below; the exact number depends on the action and is
    // tested once that is known.
    if (fields.size() < 3) {
        return Status::error("expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE");
    }
    Command command;
    const auto step = parse_whole(fields[0]);
    if (!step) {
        return Status::error("bad step " + quoted(fields[0]) +
                             ", expected a whole number, 0 or more");
    }
    command.step = *step;
    const auto action = std::find_if(kActions.begin(), kActions.end(),
                                     [&](const ActionName& a) { return a.name == fields[1]; });
    if (action == kActions.end()) {
        return Status::error("unknown action " + quoted(fields[1]) +
                             ", expected open, close or gt");
    }
    command.action = action->action;
    // Ensures that fields[3] exists before the value is read.
    if (command.action == Action::set_gt && fields.size() != 4) {
        return Status::error("expected S:gt:NAME:VALUE");
    }
    if (command.action != Action::set_gt && fields.size() != 3) {
        return Status::error("expected S:" + std::string(fields[1]) + ":NAME");
    }
    command.target = std::string(fields[2]);
    if (std::find(kTargets.begin(), kTargets.end(), command.target) == kTargets.end()) {
        return unknown_target(fields[2]);
    }
    if (command.action == Action::set_gt) {
        const std::string_view value = fields[3];
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), command.value);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end is compared too: "0.5x" stops at the x and is refused. It takes no leading blank or
        // plus sign either.
        if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
            return bad_gt(value);
        }
        // NaN and the infinities fail the range check too.
        if (!(command.value >= kMinGt && command.value <= kMaxGt)) {
            return bad_gt(value);
        }
    }
    return command;
}

std::string command_text(const Command& command) {
    std::string text = std::to_string(command.step);
    text.append(":").append(action_name(command.action)).append(":").append(command.target);
    if (command.action == Action::set_gt) {
        // Without a format, to_chars writes the shortest text that reads back as the same value,
        // so parsing the result loses nothing. It adds no terminating null, hence the append by
        // range.
        char number[32];
        const auto end = std::to_chars(number, number + sizeof number, command.value).ptr;
        text.append(":").append(number, end);
    }
    return text;
}

Status check_command(const Command& command) {
    if (std::find(kTargets.begin(), kTargets.end(), command.target) == kTargets.end()) {
        return unknown_target(command.target);
    }
    // Written as a negated "in range" test because every comparison with NaN is false; asking for
    // "below or above" would let NaN through.
    if (command.action == Action::set_gt &&
        !(command.value >= kMinGt && command.value <= kMaxGt)) {
        char number[32];
        const auto end = std::to_chars(number, number + sizeof number, command.value).ptr;
        return bad_gt(std::string_view(number, static_cast<std::size_t>(end - number)));
    }
    return Status();
}
