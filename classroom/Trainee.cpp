// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/Trainee.h"

#include <QList>
#include <algorithm>

#include "log/Klocka.h"
#include "model/Alarm.h"

namespace classroom {

QString name_problem(const QString& name) {
    const QList<uint> characters = name.toUcs4();
    if (characters.isEmpty()) {
        return QStringLiteral("the name is empty");
    }
    if (characters.size() > kMaxNameLength) {
        return QStringLiteral("the name is longer than %1 characters").arg(kMaxNameLength);
    }
    for (const uint c : characters) {
        const QChar::Category category = QChar::category(static_cast<char32_t>(c));
        // Format characters include the bidirectional overrides, which would
        // make a name read differently from what it holds.
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
            category == QChar::Other_NotAssigned || category == QChar::Other_Surrogate) {
            return QStringLiteral("the name holds the character U+%1, which does not show")
                .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        }
    }
    return {};
}

std::string MemoryLog::date_time_text() const {
    return ::date_time_text(SystemKlocka());
}

bool MemoryLog::write_line(std::string_view line) {
    if (lines_.size() == kKeptLines) {
        lines_.pop_front();
    }
    lines_.emplace_back(line);
    return true;
}

Trainee::Trainee(QString name, QString token, QString file_stem, const lesson::Lesson* lesson,
                 int speed_index)
    : name_(std::move(name)),
      token_(std::move(token)),
      file_stem_(std::move(file_stem)),
      lesson_(lesson),
      runner_(canvas_, {.keep_history = false, .keep_backtrack = true}, &log_) {
    pace_.set_speed_index(speed_index);
    begin();
    runner_.add_listener(this);
}

void Trainee::begin() {
    if (lesson_ != nullptr) {
        // The run gives the runner the lesson's alarms and puts the plant
        // into the lesson's start.
        run_ = std::make_unique<lesson::LessonRun>(*lesson_, runner_);
        briefing_ = !run_->finished();
    } else {
        require_ok(runner_.set_alarms(default_alarms()), "the default alarms");
    }
}

Trainee::~Trainee() {
    runner_.remove_listener(this);
}

void Trainee::set_connected(bool connected) {
    connected_ = connected;
    pace_.restart();
}

bool Trainee::start() {
    if (ended() || (!briefing_ && !held_)) {
        return false;
    }
    briefing_ = false;
    held_ = false;
    pace_.restart();
    return true;
}

TickResult Trainee::tick() {
    TickResult result;
    if (!running()) {
        return result;
    }
    const int due = pace_.tick();
    if (due == 0) {
        return result;
    }
    const std::uint64_t before = runner_.step();
    const lesson::PaceSteps steps = lesson::advance_pace(runner_, run_.get(), due, false);
    result.steps = runner_.step() - before;
    result.noted = steps.noted;
    result.ended = steps.stop && ended();
    if (steps.stop && !ended()) {
        held_ = true;
        result.held = true;
    }
    return result;
}

Status Trainee::give(const std::string& text) {
    if (ended()) {
        return Status::error("the lesson is over");
    }
    // The step is the plant's, never the trainee's: a text that starts with
    // one of its own (steps or a plant time) is refused.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        return Status::error("a command is given without its step, e.g. 'open:P1'");
    }
    Result<Command> parsed = parse_command(std::to_string(runner_.step()) + ":" + text);
    if (!parsed) {
        return parsed.status();
    }
    const Command& command = *parsed;
    if (command.step != runner_.step()) {
        return Status::error("a command is given without its step, e.g. 'open:P1'");
    }
    switch (command.action) {
        case Action::open:
        case Action::close:
        case Action::set_gt:
        case Action::ack:
        case Action::shelve:
            break;
        case Action::fail:
        case Action::repair:
            return Status::error("malfunctions are the instructor's, not the trainee's");
    }
    if (lesson_ != nullptr) {
        if (Status allowed = lesson::LessonCommandCheck(*lesson_)(command); !allowed) {
            return allowed;
        }
    }
    if (Status given = runner_.give(command); !given) {
        return given;
    }
    commands_.push_back(command);
    given_live_.push_back(true);
    return {};
}

Status Trainee::give_instructor(Command command) {
    if (ended()) {
        return Status::error("the lesson is over");
    }
    command.origin = Origin::instructor;
    if (lesson_ != nullptr) {
        if (Status allowed = lesson::LessonCommandCheck(*lesson_)(command); !allowed) {
            return allowed;
        }
    }
    const bool live = command.step == runner_.step();
    if (Status given = runner_.schedule(command); !given) {
        return given;
    }
    // After every command of the same step or before it: the runner gives
    // them in that order too.
    const auto later = std::upper_bound(
        commands_.begin(), commands_.end(), command.step,
        [](std::uint64_t step, const Command& other) { return step < other.step; });
    given_live_.insert(given_live_.begin() + (later - commands_.begin()), live);
    commands_.insert(later, std::move(command));
    return {};
}

void Trainee::set_frozen(bool frozen) {
    frozen_ = frozen;
    if (!frozen) {
        held_ = false;
    }
    pace_.restart();
}

void Trainee::restart() {
    run_.reset();
    runner_.reset();
    commands_.clear();
    given_live_.clear();
    held_ = false;
    briefing_ = false;
    begin();
    pace_.restart();
    alarms_changed_ = true;
}

Status Trainee::backtrack_to(std::size_t index) {
    if (ended()) {
        return Status::error("the lesson is over");
    }
    if (index >= runner_.backtrack_points().size()) {
        return Status::error("no such backtrack point");
    }
    runner_.backtrack_to(index);
    const std::uint64_t point = runner_.step();
    // A point holds the state after the commands armed for its step, and
    // before those given at it: those, and every one given later, are undone.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!(given_live_[i] && commands_[i].step >= point)) {
            commands_[kept] = commands_[i];
            given_live_[kept] = given_live_[i];
            ++kept;
        }
    }
    commands_.resize(kept);
    given_live_.resize(kept);
    frozen_ = true;
    held_ = false;
    pace_.restart();
    alarms_changed_ = true;
    return {};
}

bool Trainee::set_speed_index(int index) {
    const bool changed = pace_.set_speed_index(index);
    pace_.restart();
    return changed;
}

void Trainee::add_teacher_message(QString text) {
    teacher_messages_.emplace_back(runner_.step(), std::move(text));
}

void Trainee::plant_event(const PlantEvent& event) {
    if (is_alarm_event(event.kind)) {
        alarms_changed_ = true;
    }
}

}  // namespace classroom
