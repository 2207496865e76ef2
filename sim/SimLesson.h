// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson run headless: the lesson's start, the solution's commands, and
// the result printed as text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "log/LogSink.h"
#include "model/Command.h"
#include "model/Steg.h"

namespace sim {

// The longest a lesson that ends on a condition alone runs headless: an
// hour of plant time after its start.
inline constexpr std::uint64_t kLessonLimitSteps = 60 * 60 * kStepsPerSecond;

// Runs `lesson` with `commands` scheduled after its start, to its end (or
// kLessonLimitSteps), and writes the result to `out` (see lesson_report).
// The commands' log lines go to `log` (none if null), and every event of
// the run, the lesson's own commands, malfunctions and alarms among them,
// to the event list `events` (none if null; see EventWriter). Whether it passed;
// or "writing the output failed" and the system's reason when the result
// could not be written. The commands must be ones the caller has checked
// against the lesson (LessonCommandCheck): one the plant refuses ends the
// run before it starts, the failure saying which.
Result<bool> run_lesson(const lesson::Lesson& lesson, const std::vector<Command>& commands,
                        std::FILE* out, LogSink* log, std::FILE* events = nullptr);

// The result as text, UTF-8, one line each: the title, the messages the
// trainee was given with their plant times, how the lesson ended, each check
// with its weight, figure and deduction, and the score with PASS or FAIL.
std::string lesson_report(const lesson::Lesson& lesson, const lesson::LessonResult& result,
                          const std::vector<lesson::LessonNote>& notes);

}  // namespace sim
