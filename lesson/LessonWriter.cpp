// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson/LessonWriter.h"

#include <toml++/toml.h>
#include <algorithm>
#include <bit>
#include <sstream>
#include <tuple>

#include "base/FileWrite.h"
#include "base/QuoteText.h"
#include "lesson/Lesson.h"
#include "model/PlantTime.h"

namespace lesson {

namespace {

// `path` without its ".toml", if it has one.
std::string base_of(const std::string& path) {
    constexpr std::string_view suffix = ".toml";
    if (path.size() > suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return path.substr(0, path.size() - suffix.size());
    }
    return path;
}

std::string file_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For each command, whether the lesson's events give it rather than the
// solution. A lesson gives an event's commands after its step before the
// scheduled ones (see LessonRun.h), so an operator's command given at a step
// before a malfunction or repair of the same step would come after it in
// the replay. Such a command goes into the event too, with the others of
// its step up to the step's last malfunction or repair, in the order they
// were given; the operator's commands after it stay in the solution. The
// order of every step is then the run's exactly: the plant does not care
// who gave a command, and a check counts no command an event gives.
std::vector<bool> given_by_events(const std::vector<Command>& commands) {
    std::vector<bool> by_events(commands.size(), false);
    bool lesson_command_after = false;
    for (std::size_t i = commands.size(); i-- > 0;) {
        if (i + 1 == commands.size() || commands[i].step != commands[i + 1].step) {
            lesson_command_after = false;
        }
        lesson_command_after = lesson_command_after || is_lesson_command(commands[i]);
        by_events[i] = lesson_command_after;
    }
    return by_events;
}

std::string_view side_name(AlarmSide side) {
    return side == AlarmSide::high ? "high" : "low";
}

// The [[alarm]] table of `alarm`: every field for an alarm the lesson adds
// (`base` null), only those that differ from `base` for a default alarm it
// changes. Numbers are written so that they read back exact, and compared
// by their bits, so that even -0.0 is written as itself.
toml::table alarm_table(const AlarmDefinition& alarm, const AlarmDefinition* base) {
    const bool all = base == nullptr;
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    toml::table table{{"tag", alarm.tag}};
    if (all || alarm.source != base->source) {
        table.insert("source", alarm.source == AlarmSource::value ? "value" : "valve_deviation");
    }
    if (all || alarm.value != base->value) {
        table.insert("value", alarm.value);
    }
    if (all || alarm.minus != base->minus) {
        table.insert("minus", alarm.minus);
    }
    if (all || alarm.magnitude != base->magnitude) {
        table.insert("magnitude", alarm.magnitude);
    }
    if (all || alarm.side != base->side) {
        table.insert("side", side_name(alarm.side));
    }
    if (all || !same(alarm.limit, base->limit)) {
        table.insert("limit", alarm.limit);
    }
    if (all || !same(alarm.deadband, base->deadband)) {
        table.insert("deadband", alarm.deadband);
    }
    if (all || !same(alarm.on_delay, base->on_delay)) {
        table.insert("on_delay", alarm.on_delay);
    }
    if (all || alarm.gate.value != base->gate.value || alarm.gate.side != base->gate.side ||
        !same(alarm.gate.limit, base->gate.limit)) {
        // A gate given replaces the whole gate.
        table.insert("gate", toml::table{{"value", alarm.gate.value},
                                         {"side", side_name(alarm.gate.side)},
                                         {"limit", alarm.gate.limit}});
    }
    if (all || alarm.priority != base->priority) {
        table.insert("priority", alarm_priority_name(alarm.priority));
    }
    if (all || alarm.message != base->message) {
        table.insert("message", alarm.message);
    }
    // What the trainee reads of it besides: only where there is something.
    for (const auto& [key, text, base_text] :
         {std::tuple{"cause", &alarm.cause, all ? nullptr : &base->cause},
          std::tuple{"action", &alarm.action, all ? nullptr : &base->action}}) {
        if (base_text != nullptr ? *text != *base_text : !text->empty()) {
            table.insert(key, *text);
        }
    }
    return table;
}

// The [[alarm]] tables that give a lesson `alarms`: the default alarms
// changed, then those added. A lesson always has every default alarm, in
// their order, before its own; other alarms cannot be written.
Result<toml::array> alarm_tables(const std::vector<AlarmDefinition>& alarms) {
    const std::vector<AlarmDefinition> defaults = default_alarms();
    toml::array tables;
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        if (i < defaults.size()) {
            if (alarms[i].tag != defaults[i].tag) {
                return Status::error("the run's alarm " + quote_text(alarms[i].tag) +
                                     " stands where a lesson has the default alarm " +
                                     quote_text(defaults[i].tag));
            }
            toml::table changed = alarm_table(alarms[i], &defaults[i]);
            if (changed.size() > 1) {
                tables.push_back(std::move(changed));
            }
        } else {
            tables.push_back(alarm_table(alarms[i], nullptr));
        }
    }
    if (alarms.size() < defaults.size()) {
        return Status::error("the run lacks the default alarm " +
                             quote_text(defaults[alarms.size()].tag) + ", which every lesson has");
    }
    return tables;
}

std::string lesson_text(const std::string& title, const std::string& snapshot_name,
                        toml::array alarms, const std::vector<Command>& commands,
                        const std::vector<bool>& by_events, std::uint64_t end_step) {
    toml::table root{
        {"format", kFormat},
        {"title", title},
        {"description", "Recorded from a run of the plant."},
        {"pass_mark", 70},
    };
    if (!snapshot_name.empty()) {
        root.insert("snapshot", snapshot_name);
    }
    if (!alarms.empty()) {
        root.insert("alarm", std::move(alarms));
    }
    // One event a step, its commands in the order they were given.
    toml::array events;
    std::optional<std::uint64_t> event_step;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!by_events[i]) {
            continue;
        }
        const Command& command = commands[i];
        if (event_step != command.step) {
            event_step = command.step;
            events.push_back(
                toml::table{{"at", plant_time_text(command.step)}, {"commands", toml::array{}}});
        }
        events.back().as_table()->get("commands")->as_array()->push_back(action_text(command));
    }
    if (!events.empty()) {
        root.insert("event", std::move(events));
    }
    // A check for each of the operator's actions in the solution, given by
    // the end, the first time it was given; without any, the cooling at the
    // end. The teacher weighs and adds to them.
    toml::array checks;
    std::vector<std::string> actions;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string action = action_text(commands[i]);
        if (by_events[i] || std::find(actions.begin(), actions.end(), action) != actions.end()) {
            continue;
        }
        actions.push_back(action);
        checks.push_back(toml::table{{"name", action + " given"},
                                     {"name_sv", action + " utfört"},
                                     {"weight", 10},
                                     {"kind", "action"},
                                     {"action", action},
                                     {"by", plant_time_text(end_step)}});
    }
    if (checks.empty()) {
        checks.push_back(toml::table{{"name", "Cooling flow at 8 or more at the end"},
                                     {"name_sv", "Kylflöde 8 eller mer vid slutet"},
                                     {"weight", 10},
                                     {"kind", "end"},
                                     {"condition", "VX1.flode >= 8"}});
    }
    root.insert("check", std::move(checks));
    root.insert("end", toml::table{{"at", plant_time_text(end_step)}});

    std::ostringstream text;
    text << "# A lesson recorded from a run of the plant: its malfunctions and repairs at\n"
            "# the plant times they were given, the operator's commands in the solution\n"
            "# beside it. Its checks are a start: the operator's actions by the end.\n"
         << root << "\n";
    return text.str();
}

std::string solution_text(const std::string& lesson_name, const std::vector<Command>& commands,
                          const std::vector<bool>& by_events) {
    std::string text = "# The operator's commands of the run recorded as " + lesson_name + ".\n";
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!by_events[i]) {
            text += command_text(commands[i]) + "\n";
        }
    }
    return text;
}

}  // namespace

RunRecord::RunRecord(PlantRunner& runner) : runner_(runner) {
    runner_.add_listener(this);
}

RunRecord::~RunRecord() {
    runner_.remove_listener(this);
}

void RunRecord::plant_event(const PlantEvent& event) {
    switch (event.kind) {
        case EventKind::command:
        case EventKind::malfunction:
        case EventKind::repair:
        case EventKind::alarm_acknowledged:
        case EventKind::alarm_shelved:
        case EventKind::alarm_unshelved:
            break;
        case EventKind::backflush:
        case EventKind::alarm_raised:
        case EventKind::alarm_cleared:
            return;  // the plant's own doing
    }
    // A shelving that ended by itself has no command; one command that
    // changed several alarms is recorded once, by its first part.
    if (event.command && event.opens_entry()) {
        commands_.push_back(*event.command);
    }
}

void RunRecord::plant_restored(std::uint64_t step, bool new_run) {
    if (new_run || step == 0) {
        // A snapshot starts a run of its own; a reset, the plant as built.
        start_ = new_run ? std::optional(runner_.capture()) : std::nullopt;
        if (start_) {
            // The armed commands are recorded when they are given; kept in
            // the start as well, they would be given twice.
            start_->armed.clear();
        }
        commands_.clear();
        kept_.clear();
        return;
    }
    const auto at =
        std::find_if(kept_.begin(), kept_.end(), [step](const Kept& k) { return k.step == step; });
    if (at != kept_.end()) {
        // The state kept at `step` holds the commands given up to it, not
        // those given at that step after it.
        commands_.resize(at->commands);
        kept_.erase(at + 1, kept_.end());
        return;
    }
    // A state the runner did not tell of (within a run, only those it told
    // of are restored): the commands of its step are taken as in it.
    std::erase_if(commands_, [step](const Command& command) { return command.step > step; });
    std::erase_if(kept_, [step](const Kept& k) { return k.step > step; });
}

void RunRecord::plant_kept(std::uint64_t step) {
    const auto at = std::lower_bound(kept_.begin(), kept_.end(), step,
                                     [](const Kept& k, std::uint64_t s) { return k.step < s; });
    if (at != kept_.end() && at->step == step) {
        at->commands = commands_.size();
    } else {
        kept_.insert(at, Kept{step, commands_.size()});
    }
    // Those of the states the runner has let go: a restore never returns
    // there.
    std::erase_if(kept_, [this](const Kept& k) { return !runner_.keeps_state_at(k.step); });
}

bool is_lesson_command(const Command& command) {
    return command.action == Action::fail || command.action == Action::repair;
}

const ProblemCode kNothingToSave{
    "Lesson", "nothing to save as a lesson: the plant has not run since the run began at %1"};

Status write_lesson(const std::string& path, const std::string& title,
                    const std::optional<snapshot::PlantState>& start,
                    const std::vector<AlarmDefinition>& alarms,
                    const std::vector<Command>& commands, std::uint64_t end_step) {
    const std::uint64_t start_step = start ? start->step : 0;
    if (end_step <= start_step) {
        // A lesson ends after its start: there is nothing to replay.
        return Status::problem(kNothingToSave, {problem::text(plant_time_text(start_step))});
    }
    Result<toml::array> alarm_list = alarm_tables(alarms);
    if (!alarm_list) {
        return alarm_list.status().with_context("cannot save as a lesson");
    }
    const std::vector<bool> by_events = given_by_events(commands);
    const std::string base = base_of(path);
    std::vector<FileContent> files;
    std::string snapshot_name;
    if (start) {
        files.push_back({base + ".morvika", snapshot::to_text(*start)});
        snapshot_name = file_name(files.back().path);
    }
    files.push_back({path, lesson_text(title, snapshot_name, std::move(*alarm_list), commands,
                                       by_events, end_step)});
    files.push_back({base + ".solution", solution_text(file_name(path), commands, by_events)});
    // All or none: an older lesson of that name stays whole if one fails.
    return replace_files(files);
}

}  // namespace lesson
