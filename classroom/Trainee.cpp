// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/Trainee.h"

#include <QList>
#include <algorithm>

#include "base/QuoteText.h"
#include "classroom/ClassProblems.h"
#include "log/Klocka.h"
#include "model/Alarm.h"
#include "model/Snapshot.h"
#include "model/Steg.h"

namespace classroom {

// Checks trainees' names, keeps their log lines and runs one trainee's plant, with or without a
// lesson. Commands come in through give(), give_instructor() and resume(), and each one accepted
// is kept in commands_ with its mark at the same index of given_live_, so the two lists must
// change together. tick() moves the plant on by the steps that are due. restart() and
// backtrack_to() take the plant back and cut the lists to match, while resume() plays a saved list
// again and compares the outcome with a snapshot.
Status name_problem(const QString& name) {
    // Counted in code points, so that a character that takes two UTF-16 units counts once towards
    // the limit.
    const QList<uint> characters = name.toUcs4();
    if (characters.isEmpty()) {
        return Status::problem(kNameEmpty, {});
    }
    if (characters.size() > kMaxNameLength) {
        return Status::problem(kNameTooLong, {problem::whole(kMaxNameLength)});
    }
    for (const uint c : characters) {
        const QChar::Category category = QChar::category(static_cast<char32_t>(c));
        // Format characters include the bidirectional overrides, which would
        // make a name read differently from what it holds.
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
            category == QChar::Other_NotAssigned || category == QChar::Other_Surrogate) {
            // The character is named by its code, in at least four digits: a tab reads "0009", a
            // zero-width space "200B".
            return Status::problem(kNameHiddenChar,
                                   {problem::text(QString::number(c, 16)
                                                      .toUpper()
                                                      .rightJustified(4, QLatin1Char('0'))
                                                      .toStdString())});
        }
    }
    return {};
}

QString name_key(const QString& name) {
    // Names that look alike get one key: "é" as one character or as "e" with a combining accent,
    // and "Anna" or "ANNA".
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

std::string MemoryLog::date_time_text() const {
    return ::date_time_text(SystemKlocka());
}

bool MemoryLog::write_line(std::string_view line) {
    // Lines are added one at a time, so dropping the oldest at the limit keeps the log from
    // growing past kKeptLines.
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
      runner_(picture_, {.keep_history = false, .keep_backtrack = true}, &log_) {
    pace_.set_speed_index(speed_index);
    begin();
    // Added after begin(), so that alarm events raised while the start is set up do not reach
    // plant_event().
    runner_.add_listener(this);
}

void Trainee::begin() {
    if (lesson_ != nullptr) {
        // The run gives the runner the lesson's alarms and puts the plant
        // into the lesson's start.
        run_ = std::make_unique<lesson::LessonRun>(*lesson_, runner_);
        // A lesson already finished at its start has no briefing to wait in.
        briefing_ = !run_->finished();
    } else {
        require_ok(runner_.set_alarms(default_alarms()), "the default alarms");
    }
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
    // The first component in the circuit's order that answers the press wins, even if a later one
    // would answer too.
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
    // Serves two cases, leaving the briefing and going on after a hold. In any other state it
    // changes nothing and returns false.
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
    int due = 0;
    // Looked at before running(), because step_once() freezes the trainee along with asking for
    // the step. The request is cleared even when no step can be taken, so it does not linger for a
    // later tick.
    if (std::exchange(one_step_, false)) {
        due = briefing_ || ended() ? 0 : 1;
    } else if (running()) {
        due = pace_.tick();
    }
    if (due == 0) {
        return result;
    }
    const std::uint64_t before = runner_.step();
    const lesson::PaceSteps steps = lesson::advance_pace(runner_, run_.get(), due, true);
    // Counted from the runner, not taken from `due`, as the advance may stop early: with 4 due and
    // a stop after 2, the result says 2.
    result.steps = runner_.step() - before;
    result.noted = steps.noted;
    result.ended = steps.stop && ended();
    // A stop that is not the lesson's end is a hold. held_ then stays set until start(),
    // step_once(), unfreezing, a restart or a backtrack clears it.
    if (steps.stop && !ended()) {
        held_ = true;
        result.held = true;
    }
    return result;
}

Status Trainee::give(const std::string& text) {
    if (ended()) {
        return Status::problem(kLessonOver, {});
    }
    // The step is the plant's, never the trainee's: a text that starts with
    // one of its own (steps or a plant time) is refused.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        return Status::problem(kStepGiven, {});
    }
    // The present step is put in front to complete the command's form: at step 120 the text is
    // parsed with "120:" before it. The parsed step is compared again below, so that a command is
    // given only at the plant's own step.
    Result<Command> parsed = parse_command(std::to_string(runner_.step()) + ":" + text);
    if (!parsed) {
        return parsed.status();
    }
    const Command& command = *parsed;
    if (command.step != runner_.step()) {
        return Status::problem(kStepGiven, {});
    }
    if (Status ok = allowed(command); !ok) {
        return ok;
    }
    if (Status given = runner_.give(command); !given) {
        return given;
    }
    // Kept only once the runner has taken it, so a refused command leaves no trace in the
    // solution.
    commands_.push_back(command);
    // True means given at the step the plant stood at, false armed ahead. resume() and
    // backtrack_to() treat the two differently.
    given_live_.push_back(true);
    return {};
}

Status Trainee::allowed(const Command& command) const {
    // There is no default, so that a compiler can warn when a new action has not been sorted as
    // allowed or refused.
    switch (command.action) {
        case Action::open:
        case Action::close:
        case Action::set_gt:
        case Action::ack:
        case Action::shelve:
            break;
        case Action::fail:
        case Action::repair:
            return Status::problem(kMalfunctionsRefused, {});
    }
    if (!names_known_alarm(command, runner_.alarms().definitions())) {
        return Status::problem(kUnknownAlarm, {problem::text(quote_text(command.target))});
    }
    if (lesson_ != nullptr) {
        return lesson::LessonCommandCheck(*lesson_)(command);
    }
    return {};
}

Status Trainee::run_to(std::uint64_t step) {
    while (runner_.step() < step) {
        // Asked only while steps remain, so a lesson that ends exactly at `step` is no error here.
        if (ended()) {
            return Status::error("the lesson ended at step " + std::to_string(runner_.step()) +
                                 ", before step " + std::to_string(step));
        }
        // In pieces that fit advance_pace's count; how many steps a call
        // takes changes nothing.
        const std::uint64_t left = step - runner_.step();
        // The cap keeps the count within an int: 3000000 steps are taken as 1048576, 1048576 and
        // 902848.
        const int count = static_cast<int>(std::min<std::uint64_t>(left, 1U << 20));
        lesson::advance_pace(runner_, run_.get(), count, false);
    }
    return {};
}

// Meant for a trainee just made: the saved commands are added to commands_ and played from where
// the plant stands, with nothing cleared first. The armed ones are scheduled in a first pass, the
// others given in a second as the plant reaches their steps. An error leaves the trainee part-way,
// with nothing undone.
Status Trainee::resume(const std::vector<Command>& commands, const std::vector<bool>& armed,
                       std::uint64_t step, bool briefing, bool held, const std::string& snapshot) {
    if (armed.size() != commands.size()) {
        return Status::error("the commands and their kinds differ in number");
    }
    // The teacher's commands armed ahead are armed again first, as they
    // were before the plant reached their steps: the runner gives them
    // inside its step, before any given at that step, and a backtrack point
    // of their step holds them.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& command = commands[i];
        if (!armed[i]) {
            continue;
        }
        const std::string text = command_text(command);
        if (command.origin != Origin::instructor) {
            return Status::error("the command " + text + " is armed but not the teacher's");
        }
        if (lesson_ != nullptr) {
            if (Status ok = lesson::LessonCommandCheck(*lesson_)(command); !ok) {
                return Status::error("the command " + text + ": " + ok.message());
            }
        }
        if (Status armed_again = runner_.schedule(command); !armed_again) {
            return Status::error("the command " + text + ": " + armed_again.message());
        }
    }
    std::uint64_t last_step = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& command = commands[i];
        const std::string text = command_text(command);
        // Equal steps may follow each other, but a step may not fall. An armed command may lie
        // beyond the saved step, still waiting: with the plant saved at 50, one armed for 80
        // passes and one given at 80 is refused.
        if (command.step < last_step || (!armed[i] && command.step > step)) {
            return Status::error("the command " + text + " is out of order");
        }
        last_step = command.step;
        // Armed commands are listed here too, though the first pass scheduled them, so that the
        // list keeps its saved order.
        commands_.push_back(command);
        given_live_.push_back(!armed[i]);
        if (armed[i]) {
            continue;
        }
        if (Status reached = run_to(command.step); !reached) {
            return reached;
        }
        // run_to() accepts a lesson that ends at the command's own step, so the end is asked about
        // again before giving it.
        if (ended()) {
            return Status::error("the command " + text + " comes after the lesson's end");
        }
        // The teacher may give what the trainee may not; the lesson's own
        // rule holds for both.
        Status ok =
            command.origin == Origin::instructor
                ? (lesson_ != nullptr ? lesson::LessonCommandCheck(*lesson_)(command) : Status())
                : allowed(command);
        if (!ok) {
            return Status::error("the command " + text + ": " + ok.message());
        }
        if (Status given = runner_.give(command); !given) {
            return Status::error("the command " + text + ": " + given.message());
        }
    }
    if (Status reached = run_to(step); !reached) {
        return reached;
    }
    if (snapshot::to_text(runner_.capture()) != snapshot) {
        return Status::error("its commands do not bring the plant to the saved snapshot at step " +
                             std::to_string(step));
    }
    // Both states need a lesson that still goes on; otherwise the saved flags are ignored.
    briefing_ = briefing && run_ != nullptr && !ended();
    held_ = held && run_ != nullptr && !ended();
    alarms_changed_ = true;
    // The steps above drew no labels: the whole picture anew, as the window
    // draws it after a restore.
    redraw_picture();
    pace_.restart();
    return {};
}

Status Trainee::give_instructor(Command command) {
    if (ended()) {
        return Status::error("the lesson is over");
    }
    // Set here whatever the caller passed. cancel_instructor() sets the same origin, so that its
    // comparison can find the command.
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
    // The mark goes in first, while `later` still gives the position: inserting into commands_
    // invalidates the iterator.
    given_live_.insert(given_live_.begin() + (later - commands_.begin()), live);
    commands_.insert(later, std::move(command));
    return {};
}

bool Trainee::cancel_instructor(Command command) {
    command.origin = Origin::instructor;
    // A command for the present step or an earlier one can no longer be taken back.
    if (command.step <= runner_.step() || !runner_.cancel(command)) {
        return false;
    }
    // The first of the kept commands equal to it, armed ahead: the one the
    // runner had first too.
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!given_live_[i] && commands_[i] == command) {
            commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(i));
            given_live_.erase(given_live_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return true;
}

Status Trainee::step_once() {
    if (ended()) {
        return Status::error("the lesson is over");
    }
    if (briefing_) {
        return Status::error("the trainee has not started the lesson");
    }
    // The trainee stays frozen after the step, so each further step has to be asked for.
    frozen_ = true;
    held_ = false;
    one_step_ = true;
    pace_.restart();
    return {};
}

void Trainee::set_frozen(bool frozen) {
    frozen_ = frozen;
    // Unfreezing also releases a hold, whereas freezing leaves it in place.
    if (!frozen) {
        held_ = false;
    }
    pace_.restart();
}

void Trainee::restart() {
    // The run was built on the runner, so it goes before the runner is reset; begin() then makes a
    // new one. frozen_ is left as it was.
    run_.reset();
    runner_.reset();
    commands_.clear();
    given_live_.clear();
    held_ = false;
    // Cleared because begin() sets it only when there is a lesson.
    briefing_ = false;
    one_step_ = false;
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
        // Going back to step 30 drops a command given at 30 or later, but keeps one given at 29
        // and those armed for 30 or 40. The kept ones move to the front of both lists in their old
        // order.
        if (!(given_live_[i] && commands_[i].step >= point)) {
            commands_[kept] = commands_[i];
            given_live_[kept] = given_live_[i];
            ++kept;
        }
    }
    commands_.resize(kept);
    given_live_.resize(kept);
    // The plant stands still at the point until it is unfrozen or stepped.
    frozen_ = true;
    held_ = false;
    one_step_ = false;
    pace_.restart();
    alarms_changed_ = true;
    // The labels show the state gone back to.
    redraw_picture();
    return {};
}

bool Trainee::set_speed_index(int index) {
    const bool changed = pace_.set_speed_index(index);
    pace_.restart();
    return changed;
}

void Trainee::add_teacher_message(QString text) {
    // Stamped with the plant's step at this moment, not with a clock time.
    teacher_messages_.emplace_back(runner_.step(), std::move(text));
}

void Trainee::restore_teacher(bool frozen, int speed_index,
                              std::vector<std::pair<std::uint64_t, QString>> messages) {
    frozen_ = frozen;
    // A negative index means that no speed is given, and the present one stays.
    if (speed_index >= 0) {
        pace_.set_speed_index(speed_index);
    }
    teacher_messages_ = std::move(messages);
    pace_.restart();
}

void Trainee::plant_event(const PlantEvent& event) {
    // Only raises the flag; other events leave it as it is.
    if (is_alarm_event(event.kind)) {
        alarms_changed_ = true;
    }
}

}  // namespace classroom
