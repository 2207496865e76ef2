// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson: an exercise a teacher writes once, read from a TOML file (see
// the README, "Writing a lesson"). This is the file's content after every
// rule has been checked; LessonRun.h runs it.
//
// Plant times are steps from the plant's start (0.2 s each), as in the
// commands' text form, and are written in the file as "m:ss".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "lesson/Condition.h"
#include "lesson/Text.h"
#include "model/Alarm.h"
#include "model/Command.h"
#include "model/Snapshot.h"

namespace lesson {

// The one format this build reads.
inline constexpr std::int64_t kFormat = 1;

// How many decimals to show a score and the pass mark (percentages) with,
// so that the verdict follows from the figures shown: one, or as many more
// as it takes for a score just below the pass mark not to look like it
// (79.96 against 80 shows as "79.96" and "80.00", not "80.0" and "80.0").
int score_decimals(double score, double pass_mark);

// Something an event does.
struct LessonAction {
    enum class Kind {
        command,     // gives `command` to the plant
        message,     // shows `text` to the trainee
        freeze,      // asks the window to freeze the plant
        checkpoint,  // keeps the plant's state as a backtrack point called `text`
    };
    Kind kind = Kind::message;
    Command command;  // for a command; its step is the event's
    Text text;        // the message; the checkpoint's name (English only)
};

struct LessonEvent {
    int line = 0;  // where the file gives it, for messages
    // At this plant time, or, without it, when `when` has held `hold_steps`.
    std::optional<std::uint64_t> at;
    Condition when;
    std::uint64_t hold_steps = 0;
    bool repeat = false;  // acts each time `when` holds anew, not only the first
    std::vector<LessonAction> actions;
};

struct LessonCheck {
    enum class Kind {
        band,    // `value` kept within [min, max]; costs `per_second` a second outside
        action,  // `action` given by the plant time `by`, and/or before `before`,
                 // and/or within the window
        end,     // `condition` holds when the lesson ends
        // each raising of `alarm` acknowledged within `within` steps; every
        // raising judged and late costs its share of the weight
        acknowledged,
    };
    int line = 0;
    std::string name;
    // The name in Swedish, for a window that shows the checks in Swedish;
    // empty when the file gives none (the English name is shown then).
    std::string name_sv;
    double weight = 0.0;  // the points it is worth
    Kind kind = Kind::band;
    // band
    std::size_t value = 0;  // index in plant_values()
    std::optional<double> min;
    std::optional<double> max;
    double per_second = 1.0;
    // action: commands in their text form without the step, e.g. "open:V4"
    std::string action;
    std::optional<std::uint64_t> by;
    std::string before;
    // band and action: the window judged, plant times from `from` up to
    // `until`. A band check counts only the steps taken within it (those
    // after `from` up to and including `until`); an action check sees only
    // the commands given at `from` or later and before `until`. Without
    // them: from the lesson's start, to its end.
    std::optional<std::uint64_t> from;
    std::optional<std::uint64_t> until;
    // end
    Condition condition;
    // acknowledged: the alarm's tag and its index in Lesson::alarms
    std::string alarm;
    std::size_t alarm_index = 0;
    std::uint64_t within = 0;  // steps
};

// An alarm's texts as the trainee reads them, with the translations the
// lesson gives; the English forms are the definition's own.
struct AlarmTexts {
    Text message;
    Text cause;
    Text action;
};

struct Lesson {
    std::string path;  // the file it was read from
    Text title;
    Text description;        // may be empty
    double pass_mark = 0.0;  // in percent of the checks' weights
    // The snapshot to start from, read from the file beside the lesson;
    // nothing: a cold start, the plant as built at step 0.
    std::optional<snapshot::PlantState> start;
    std::string start_file;  // the snapshot's name as the lesson gives it
    // The alarms the lesson runs with: default_alarms() with the file's
    // [[alarm]] changes made in place, the alarms it adds after them.
    std::vector<AlarmDefinition> alarms;
    std::vector<AlarmTexts> alarm_texts;  // one for each of `alarms`, in order
    // Whether the trainee is shown the score and the checks at the end.
    bool show_score = false;
    std::vector<LessonEvent> events;
    std::vector<LessonCheck> checks;
    // The end: at this plant time and/or when this condition holds, which
    // comes first.
    std::optional<std::uint64_t> end_at;
    std::optional<Condition> end_when;

    std::uint64_t start_step() const { return start ? start->step : 0; }
};

// A command's text form without its step, e.g. "open:V4": how a lesson
// names an action.
std::string action_text(const Command& command);

// The largest lesson file read, and the largest solution: far beyond any
// exercise (a lesson of a thousand checks is under 100 KiB, an hour of a
// command every step under 1 MiB of solution), and small enough that
// reading one is quick and bounded.
inline constexpr std::size_t kMaxLessonBytes = 1024 * 1024;
inline constexpr std::size_t kMaxSolutionBytes = 4 * 1024 * 1024;

// Reads and checks the lesson file at `path`. A failure is one line,
// "PATH:LINE: problem" (the line left out when the file cannot be read),
// with the path quoted as escape_text does. Refused: anything but a regular
// file, a file over kMaxLessonBytes, and TOML nested deeper than a lesson
// needs (a key of more than 8 dotted parts, arrays and tables more than 16
// deep). `states` answers "NAME is WORD" terms of conditions; null: the
// lesson's own alarms do (AlarmStates.h), as LessonRun's own source does
// when it is given none.
Result<Lesson> load_lesson(const std::string& path, const StateSource* states = nullptr);

// Whether commands can be given during a lesson: not before its start,
// and an ack or shelve names one of its alarms (or ack names "all").
class LessonCommandCheck {
  public:
    explicit LessonCommandCheck(const Lesson& lesson);
    // The failure says why, without a place.
    Status operator()(const Command& command) const;

  private:
    std::uint64_t start_;
    std::vector<AlarmDefinition> alarms_;
};

// Reads a solution: the commands' text forms, "S:ACTION:TARGET...", one a
// line, lines ending in LF or CR LF; blank lines and lines starting with '#'
// are skipped. Given `lesson`, each command must also pass
// LessonCommandCheck. A failure is "PATH:LINE: problem", or, when the
// file cannot be read (not a regular file, over kMaxSolutionBytes), says so
// with the path.
Result<std::vector<Command>> load_solution(const std::string& path, const Lesson* lesson = nullptr);

// The typed frames of load_lesson()'s and load_solution()'s failures
// (context "Lesson"), so that a window words what is typed within them, a
// file's or a start snapshot's reason, in its own language; the rules a
// lesson breaks are told in English words within them. A solution's
// failures are typed throughout.
namespace problems {
extern const ProblemCode kCannotReadLesson;    // the quoted path, the file's failure
extern const ProblemCode kCannotReadSolution;  // the quoted path, the file's failure
extern const ProblemCode kStartSnapshot;       // the quoted name, the snapshot's failure
extern const ProblemCode kAtLine;              // "%1: %2": the line, the rule it breaks
extern const ProblemCode kInFile;              // "%1:%2": the quoted path, the rule at its line
// A solution's own: a CR inside a line; a bad command (the quoted line,
// parse_command()'s failure); LessonCommandCheck's (the quoted command, the
// lesson's start step or the quoted tag).
extern const ProblemCode kCarriageReturn;
extern const ProblemCode kBadCommand;
extern const ProblemCode kBeforeStart;
extern const ProblemCode kNoSuchAlarm;
}  // namespace problems
// Every code above, in order.
std::span<const ProblemCode* const> problem_codes();

}  // namespace lesson
