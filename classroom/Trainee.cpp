// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/Trainee.h"

#include <QList>
#include <algorithm>

#include "log/Klocka.h"
#include "model/Alarm.h"
#include "model/Snapshot.h"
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

QString name_key(const QString& name) {
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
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
    if (Status ok = allowed(command); !ok) {
        return ok;
    }
    if (Status given = runner_.give(command); !given) {
        return given;
    }
    commands_.push_back(command);
    return {};
}

Status Trainee::allowed(const Command& command) const {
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
        return lesson::LessonCommandCheck(*lesson_)(command);
    }
    return {};
}

Status Trainee::run_to(std::uint64_t step) {
    while (runner_.step() < step) {
        if (ended()) {
            return Status::error("the lesson ended at step " + std::to_string(runner_.step()) +
                                 ", before step " + std::to_string(step));
        }
        // In pieces that fit advance_pace's count; how many steps a call
        // takes changes nothing.
        const std::uint64_t left = step - runner_.step();
        const int count = static_cast<int>(std::min<std::uint64_t>(left, 1U << 20));
        lesson::advance_pace(runner_, run_.get(), count, false);
    }
    return {};
}

Status Trainee::resume(const std::vector<Command>& commands, std::uint64_t step, bool briefing,
                       bool held, const std::string& snapshot) {
    for (const Command& command : commands) {
        const std::string text = command_text(command);
        if (command.step < runner_.step() || command.step > step) {
            return Status::error("the command " + text + " is out of order");
        }
        if (Status reached = run_to(command.step); !reached) {
            return reached;
        }
        if (ended()) {
            return Status::error("the command " + text + " comes after the lesson's end");
        }
        if (Status ok = allowed(command); !ok) {
            return Status::error("the command " + text + ": " + ok.message());
        }
        if (Status given = runner_.give(command); !given) {
            return Status::error("the command " + text + ": " + given.message());
        }
        commands_.push_back(command);
    }
    if (Status reached = run_to(step); !reached) {
        return reached;
    }
    if (snapshot::to_text(runner_.capture()) != snapshot) {
        return Status::error("its commands do not bring the plant to the saved snapshot at step " +
                             std::to_string(step));
    }
    briefing_ = briefing && run_ != nullptr && !ended();
    held_ = held && run_ != nullptr && !ended();
    alarms_changed_ = true;
    // The steps above drew no labels: the whole picture anew, as the window
    // draws it after a restore.
    redraw_picture();
    pace_.restart();
    return {};
}

void Trainee::plant_event(const PlantEvent& event) {
    if (is_alarm_event(event.kind)) {
        alarms_changed_ = true;
    }
}

}  // namespace classroom
