// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lesson running in the windows: the lesson read from its file, its run
// on the plant clock's runner, the trainee's name and when it began.
//
// start() reads a lesson and starts it: the run puts the plant into the
// lesson's start and the clock calls it with every step. The session tells
// the windows what changed: the trainee's messages (cut back with the notes
// after a backtrack), the end, and the lesson abandoned by a reset or a
// snapshot loaded, after which the run stays for its figures but no longer
// hears the plant. It also keeps the record of the plant's present run, to
// be written as a lesson.
//
// Lifetime: the clock (and its runner) must outlive the session.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonWriter.h"
#include "runner/AlarmHistory.h"
#include "runner/PlantEvent.h"

namespace ui {

class PlantClock;

// The directory of the installed lessons: share/morvika/lessons beside the
// program's bin directory, else the source tree's data/lessons when run
// from a build; empty if neither exists.
QString lessons_directory();

// The desktop's language as the lesson texts name it, e.g. "sv", "en".
std::string desktop_language();
// A lesson text in the desktop's language (English if it has no form in it).
QString shown_text(const lesson::Text& text);
// A check's name as the windows and the debrief show it: in Swedish where
// the desktop's language is and the lesson gives one, else in English.
QString check_name(const lesson::LessonCheck& check);

// The longest a trainee's name may be, in characters as a text field counts
// them (UTF-16 code units).
inline constexpr int kTraineeNameLength = 60;
// Why `name` cannot be a trainee's name, said to the instructor; empty if it
// can. Refused: a name longer than kTraineeNameLength, and one holding a
// control character (a tab, a line break, ...), which would not show as
// written.
QString trainee_name_problem(const QString& name);

class LessonSession : public QObject, private PlantListener {
    Q_OBJECT

  public:
    // `clock` and `alarm_history` (the alarms of the plant's present run)
    // must outlive the session.
    LessonSession(PlantClock& clock, const AlarmHistory& alarm_history, QObject* parent = nullptr);
    ~LessonSession() override;

    // Reads the lesson at `path` and starts it for `trainee`, ending any
    // lesson before. Empty on success; otherwise why the name cannot be
    // taken (trainee_name_problem) or the file's one-line problem
    // ("FILE:LINE: problem"), and nothing changes.
    QString start(const QString& path, const QString& trainee);

    // Whether a lesson was started: running, ended or abandoned.
    bool has_lesson() const { return run_ != nullptr; }
    // The lesson and its run; only when has_lesson().
    const lesson::Lesson& lesson() const { return *lesson_; }
    const lesson::LessonRun& run() const { return *run_; }
    const QString& trainee() const { return trainee_; }
    // Whether the lesson is in its briefing: started, and the plant frozen
    // since, so that the trainee reads the task before it moves. It ends
    // when the plant runs.
    bool briefing() const { return briefing_; }
    const QDateTime& started_at() const { return started_at_; }

    // The messages the lesson gave the trainee so far, oldest first; none
    // once the lesson is abandoned (by a reset or a snapshot loaded).
    QStringList messages() const;
    // The name the lesson gave the runner's checkpoint `index`; empty if it
    // is not the lesson's.
    QString checkpoint_name(std::size_t index) const;

    // The speeds the plant ran at while the lesson ran, slowest first, as
    // the clock labels them ("×1", "×10").
    QStringList speeds_used() const;
    // The shortest time limit of the lesson's checks, in steps of plant
    // time: an alarm's acknowledgement within, or an action by a plant time
    // (counted from the lesson's start); none if no check has one.
    std::optional<std::uint64_t> shortest_time_limit() const;

    // The plant's present run, as a lesson would give it.
    const lesson::RunRecord& record() const { return record_; }
    // The alarms raised in the plant's present run and their answers.
    const AlarmHistory& alarm_history() const { return alarm_history_; }

  signals:
    // A lesson read is about to start: the plant's run so far ends.
    void starting();
    // Started, stepped with new notes, ended, taken back or abandoned, or
    // its briefing over.
    void changed();
    // A lesson started, frozen for the trainee to read its task.
    void briefing_started();
    // The trainee's messages changed.
    void messages_changed();
    // The lesson reached its end; once a lesson.
    void ended();

  private:
    void noted();
    // Notes the clock's speed if the lesson is running and the plant is.
    void note_speed();
    void plant_restored(std::uint64_t step, bool new_run) override;
    void stop();

    PlantClock& clock_;
    lesson::RunRecord record_;
    const AlarmHistory& alarm_history_;
    std::unique_ptr<lesson::Lesson> lesson_;
    std::unique_ptr<lesson::LessonRun> run_;
    QString trainee_;
    QDateTime started_at_;
    bool listening_ = false;    // hears the runner, after the run
    unsigned speeds_used_ = 0;  // bit i: the clock's speed i was used
    bool end_told_ = false;
    bool briefing_ = false;
};

}  // namespace ui
