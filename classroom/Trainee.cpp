// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/Trainee.h"

#include <QList>

#include "log/Klocka.h"
#include "model/Alarm.h"
#include "model/Steg.h"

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
      runner_(picture_, {.keep_history = false, .keep_backtrack = false}, &log_) {
    pace_.set_speed_index(speed_index);
    if (lesson_ != nullptr) {
        // The run gives the runner the lesson's alarms and puts the plant
        // into the lesson's start.
        run_ = std::make_unique<lesson::LessonRun>(*lesson_, runner_);
        briefing_ = !run_->finished();
    } else {
        require_ok(runner_.set_alarms(default_alarms()), "the default alarms");
    }
    runner_.add_listener(this);
    redraw_picture();
}

Trainee::~Trainee() {
    runner_.remove_listener(this);
}

void Trainee::redraw_picture() {
    picture_.clear();
    for (VVS* k = runner_.circuit().first; k != nullptr; k = k->nextkomp()) {
        k->rita();
    }
    redraw_labels(runner_.circuit().first);
}

const VVS* Trainee::element_at(int x, int y) {
    VVS* hit = nullptr;
    for (VVS* k = runner_.circuit().first; k != nullptr && hit == nullptr; k = k->nextkomp()) {
        hit = k->klick(x, y);
    }
    return hit;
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
    const lesson::PaceSteps steps = lesson::advance_pace(runner_, run_.get(), due, true);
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
    return {};
}

void Trainee::plant_event(const PlantEvent& event) {
    if (is_alarm_event(event.kind)) {
        alarms_changed_ = true;
    }
}

}  // namespace classroom
