// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/SimLesson.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "base/QuoteText.h"
#include "display/Graphics.h"
#include "model/PlantTime.h"
#include "runner/PlantRunner.h"
#include "sim/SimRun.h"

namespace sim {

namespace {

// A lesson's own text, in English (the results are for the teacher's
// record), shown whole but with nothing that could act on a
// terminal.
constexpr std::size_t kLessonTextLength = 1000;

std::string shown(const std::string& text) {
    return escape_text(text, kLessonTextLength);
}

// The longest finite double has 309 digits before the point, so the buffer has room for it with
// sign, point and a moderate number of decimals; snprintf() would cut off more rather than
// overrun.
std::string points_text(double points, int decimals = 1) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, points);
    return text;
}

}  // namespace

// Plays a lesson to its end or its step limit and writes the report to `out`. An error means a
// refused command or failed output; a lesson that was not passed is an ordinary false.
Result<bool> run_lesson(const lesson::Lesson& lesson, const std::vector<Command>& commands,
                        std::FILE* out, LogSink* log, std::FILE* events) {
    // Made before the runner, so that it outlives the runner's list of
    // listeners.
    std::optional<EventWriter> event_writer;
    NullGraphics canvas;
    PlantRunner runner(canvas, {.keep_history = false, .keep_backtrack = false}, log);
    // Listening before the lesson starts: what it does at its start is an
    // event too.
    if (events != nullptr) {
        runner.add_listener(&event_writer.emplace(events));
    }
    lesson::LessonRun run(lesson, runner);
    // Scheduled once the lesson has started, so each command is checked against the step and the
    // alarms the runner has by then. One refused command ends the run before the loop takes a
    // step.
    for (const Command& command : commands) {
        if (Status scheduled = runner.schedule(command); !scheduled) {
            return scheduled.with_context("the command " + quote_text(command_text(command)));
        }
    }
    // A step number, not a count: without end_at, a lesson starting at step 1500 may run until
    // 1500 + kLessonLimitSteps.
    const std::uint64_t limit = lesson.end_at.value_or(lesson.start_step() + kLessonLimitSteps);
    while (!run.finished() && runner.step() < limit) {
        // One step at a time, so that finished() is asked after each. after_step() runs before the
        // commands due at that step, which are still given if it ends the lesson.
        runner.advance(1, PlantRunner::Labels::none,
                       [&run](std::uint64_t step) { run.after_step(step); });
    }
    const lesson::LessonResult result = run.result();
    const std::string text = lesson_report(lesson, result, run.notes());
    // Cleared so that a stale value from an earlier call is not reported as the cause; if the
    // failing call sets none, EIO stands in. The flush brings out errors that buffering would
    // otherwise hide until later.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        return system_error(errno != 0 ? errno : EIO).with_context("writing the output failed");
    }
    return result.passed && result.finished;
}

std::string lesson_report(const lesson::Lesson& lesson, const lesson::LessonResult& result,
                          const std::vector<lesson::LessonNote>& notes) {
    std::string text = "Lesson: " + shown(lesson.title.english()) + "\n";
    for (const lesson::LessonNote& note : notes) {
        if (note.kind == lesson::LessonAction::Kind::message) {
            text += "  " + plant_time_text(note.step) + "  message: " + shown(note.text.english()) +
                    "\n";
        }
    }
    if (result.finished) {
        text += "Ended at " + plant_time_text(result.end_step) + "\n";
    } else {
        text += "Not ended: the end did not come within an hour of plant time\n";
    }
    for (const lesson::CheckResult& check : result.checks) {
        // The deduction is a positive number printed behind a minus sign: weight 10 and deduction
        // 2.5 show as (10.0) and -2.5.
        text += "Check: " + shown(check.name) + " (" + points_text(check.weight) +
                "): " + check.figure + ": -" + points_text(check.deduction) + "\n";
    }
    // Both numbers share one precision. At a fixed single decimal, a score of 79.96 would read
    // 80.0 beside a pass mark of 80.0.
    const int decimals = lesson::score_decimals(result.score, lesson.pass_mark);
    // PASS needs the same two conditions as the return value of run_lesson(); change them
    // together, or the report and the result will disagree.
    text += "Score: " + points_text(result.score, decimals) + " % (pass mark " +
            points_text(lesson.pass_mark, decimals) +
            " %): " + (result.passed && result.finished ? "PASS" : "FAIL") + "\n";
    return text;
}

}  // namespace sim
