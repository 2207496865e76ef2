// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One trainee of a class: a plant of their own on a plant runner, with its
// own log and alarms, the class's lesson run on it when there is one, and
// every command the trainee gave, kept to be written as a solution.
//
// The class server's timer ticks every trainee through tick(); the plant
// takes its steps only while it runs: its trainee connected, the briefing
// over, and the lesson neither holding at a freeze it asked for nor ended.
// A trainee's plant shares nothing with another's.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Status.h"
#include "display/picture/PictureGraphics.h"
#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "lesson/PlantPace.h"
#include "log/LogSink.h"
#include "model/Command.h"
#include "runner/AlarmHistory.h"
#include "runner/PlantRunner.h"

namespace classroom {

// The longest name a trainee may give, in characters.
inline constexpr int kMaxNameLength = 60;

// Why `name` cannot be a trainee's name: empty, longer than kMaxNameLength
// characters, or holding a control, format or line-separating character
// (ClassProblems.h); ok if it can.
Status name_problem(const QString& name);

// A name as trainees' names are compared: without case and in one normal
// form, so that two trainees cannot be told apart only by either.
QString name_key(const QString& name);

// The event log of a plant without a file: the newest lines, kept in memory.
class MemoryLog final : public LogSink {
  public:
    static constexpr std::size_t kKeptLines = 1000;
    std::string date_time_text() const override;
    bool write_line(std::string_view line) override;
    bool good() const override { return true; }
    int error() const override { return 0; }
    const std::deque<std::string>& lines() const { return lines_; }

  private:
    std::deque<std::string> lines_;
};

// What a tick did to a trainee's plant.
struct TickResult {
    std::uint64_t steps = 0;  // steps taken
    bool noted = false;       // the lesson's notes or its end changed
    bool held = false;        // the lesson asked for a freeze
    bool ended = false;       // the lesson ended in this tick
};

class Trainee : private PlantListener {
  public:
    // A plant at its start: the lesson's when `lesson` is given (which must
    // outlive the trainee), frozen in its briefing; else the plant as built
    // with the default alarms, ready to run.
    Trainee(QString name, QString token, QString file_stem, const lesson::Lesson* lesson,
            int speed_index);
    ~Trainee() override;
    Trainee(const Trainee&) = delete;
    Trainee& operator=(const Trainee&) = delete;

    const QString& name() const { return name_; }
    const QString& token() const { return token_; }
    // The name made safe as a file name, unique in the class.
    const QString& file_stem() const { return file_stem_; }

    const PlantRunner& runner() const { return runner_; }
    // The alarms raised in the plant's run and how long each waited.
    const AlarmHistory& alarm_history() const { return alarm_history_; }
    // `listener` hears the plant's events and restores from now on, until
    // removed (PlantRunner::add_listener); it must not outlive the trainee
    // unremoved.
    void add_listener(PlantListener* listener) { runner_.add_listener(listener); }
    void remove_listener(PlantListener* listener) { runner_.remove_listener(listener); }
    const lesson::LessonRun* lesson_run() const { return run_.get(); }
    const lesson::Lesson* lesson() const { return lesson_; }
    const MemoryLog& log() const { return log_; }
    // The commands the trainee gave, each with the step it was given after.
    const std::vector<Command>& commands() const { return commands_; }

    bool connected() const { return connected_; }
    void set_connected(bool connected);
    bool in_briefing() const { return briefing_; }
    // Stopped at a freeze the lesson asked for, until the trainee goes on.
    bool held() const { return held_; }
    bool ended() const { return run_ != nullptr && run_->finished(); }
    bool running() const { return connected_ && !briefing_ && !held_ && !frozen_ && !ended(); }

    // Ends the briefing, or goes on after a freeze the lesson asked for;
    // false if there was neither.
    bool start();
    // One tick of the class's timer: the steps it is due at the class's
    // speed, if running.
    TickResult tick();
    // Gives `text`, a command's text form without its step, at the plant's
    // present step, so that it acts from the next step. Only the operator's
    // commands (open, close, the travel-time constant) and ack and shelve of
    // the trainee's alarms; refused after the lesson's end.
    Status give(const std::string& text);
    // The plant's picture as the operator window draws it: the symbols, and
    // the labels of the state after the last tick's steps.
    const PictureGraphics& picture() const { return picture_; }
    // Draws the whole picture anew, symbols and labels, as the window does
    // after the plant was put into another state.
    void redraw_picture();
    // The valve or the pump that a press at (x, y) of the picture lands on,
    // found as the window finds it (each component's klick(), down the
    // chain); null if none.
    const VVS* element_at(int x, int y);
    // Whether an alarm changed since the last call.
    bool take_alarm_change() { return std::exchange(alarms_changed_, false); }

    // Brings a trainee made afresh (same lesson) back to where a saved one
    // was: the teacher's commands armed ahead armed again, every other of
    // `commands` given again after the plant reached its step, the plant
    // run on through the lesson's freezes to `step`, then the briefing and
    // freeze flags as saved. `armed` tells, for each of `commands`, whether
    // it was armed ahead (given_live() false) rather than given at its
    // step. The plant and the lesson run are then as the saved run's were,
    // as morvika-sim would make them with the same commands; `snapshot`, the saved plant's snapshot
    // text, is the check of that. Fails, leaving the trainee unusable, when a command is out of
    // order or not the trainee's to give, the lesson ends before `step`, or the plant does not
    // match.
    Status resume(const std::vector<Command>& commands, const std::vector<bool>& armed,
                  std::uint64_t step, bool briefing, bool held, const std::string& snapshot);

    // ---- The teacher's side (the Class tab).

    // Gives the teacher's `command` (its origin set to the instructor's):
    // now if its step is the present one, else armed for its step; kept
    // with the trainee's commands, in step order, so that the solution
    // replays the run. Any command of the common form; refused for a step
    // that has passed, and after the lesson's end.
    Status give_instructor(Command command);
    // Withdraws the teacher's command armed for a later step, equal to
    // `command` (its origin the instructor's), from the plant and from the
    // trainee's commands; false if none is armed.
    bool cancel_instructor(Command command);
    // Freezes the plant under the teacher's freeze and has the next tick
    // take exactly one step, as a tick takes its steps (the lesson run
    // called, the clients told); refused in the briefing and after the
    // lesson's end.
    Status step_once();
    // The teacher's freeze, which holds the plant whatever the trainee
    // does, until lifted; lifting it also goes on after a freeze the lesson
    // asked for.
    bool frozen() const { return frozen_; }
    void set_frozen(bool frozen);
    // Puts the plant back to its start, as when the trainee joined: the
    // lesson's start, frozen in its briefing, or the plant as built; the
    // commands so far are forgotten, the teacher's freeze kept.
    void restart();
    int speed_index() const { return pace_.speed_index(); }
    // Runs at kSpeeds[index]; false if that is the speed already.
    bool set_speed_index(int index);
    // The teacher's messages to the trainee, oldest first, with the step
    // each was sent at.
    const std::vector<std::pair<std::uint64_t, QString>>& teacher_messages() const {
        return teacher_messages_;
    }
    void add_teacher_message(QString text);
    // The teacher's freeze, the trainee's own speed (-1: leave it) and
    // messages as a saved class had them (see resume()).
    void restore_teacher(bool frozen, int speed_index,
                         std::vector<std::pair<std::uint64_t, QString>> messages);
    // Takes the plant back to its backtrack point `index`
    // (runner().backtrack_points(), one every 30 s of plant time, the last
    // PlantRunner::kBacktrackCount), under the teacher's freeze. The
    // commands given after the point are undone and leave the solution;
    // those armed for later steps stay armed. Refused after the lesson's
    // end and for an index out of range.
    Status backtrack_to(std::size_t index);
    // For each of commands(): whether it was given at the plant's present
    // step (the trainee's, the teacher's "now") rather than armed ahead for
    // its step by the teacher.
    const std::vector<bool>& given_live() const { return given_live_; }

  private:
    void plant_event(const PlantEvent& event) override;
    // Starts the plant as built or at the lesson's start.
    void begin();
    // Why the trainee may not give `command` now; ok if they may.
    Status allowed(const Command& command) const;
    // Steps to `step`, through the lesson's freezes, without the pace.
    Status run_to(std::uint64_t step);

    QString name_;
    QString token_;
    QString file_stem_;
    const lesson::Lesson* lesson_;
    PictureGraphics picture_;
    MemoryLog log_;
    PlantRunner runner_;
    AlarmHistory alarm_history_{runner_};
    std::unique_ptr<lesson::LessonRun> run_;
    lesson::PlantPace pace_;
    std::vector<Command> commands_;
    // For each of commands_: given at the plant's present step rather than
    // armed ahead, and so after the backtrack point of that step.
    std::vector<bool> given_live_;
    bool connected_ = false;
    bool briefing_ = false;
    bool held_ = false;
    bool alarms_changed_ = false;
    bool frozen_ = false;
    bool one_step_ = false;  // the next tick takes one step, frozen or not
    std::vector<std::pair<std::uint64_t, QString>> teacher_messages_;
};

}  // namespace classroom
