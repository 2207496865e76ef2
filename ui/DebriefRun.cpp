// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/DebriefRun.h"

#include <QFile>

#include "display/Graphics.h"
#include "lesson/Lesson.h"
#include "model/Steg.h"
#include "runner/AlarmHistory.h"
#include "runner/PlantRunner.h"
#include "ui/Debrief.h"
#include "ui/EventRecorder.h"
#include "ui/LessonSession.h"
#include "ui/ModelTexts.h"
#include "ui/PlantClock.h"

namespace ui {

namespace {

// How long a lesson that ends on a condition alone is run at most: an hour
// of plant time after its start, as the headless simulator does.
constexpr std::uint64_t kLimitSteps = 60 * 60 * kStepsPerSecond;

}  // namespace

QString write_debrief_of_run(const DebriefJob& job) {
    NullGraphics canvas;
    PlantRunner runner(canvas, PlantRunner::Options{});
    AlarmHistory alarm_history(runner);
    PlantClock clock(runner);
    EventRecorder events(clock);
    LessonSession session(clock, alarm_history);
    // As the windows do: the run before the lesson is set aside.
    QObject::connect(&session, &LessonSession::starting, &events, &EventRecorder::set_aside_run);
    if (const QString problem = session.start(job.lesson, job.trainee); !problem.isEmpty()) {
        return problem;
    }
    const lesson::Lesson& lesson = session.lesson();
    if (!job.solution.isEmpty()) {
        const Result<std::vector<Command>> solution =
            lesson::load_solution(QFile::encodeName(job.solution).toStdString(), &lesson);
        if (!solution) {
            return problem_text(solution.status());
        }
        for (const Command& command : *solution) {
            // Checked against the lesson when read: the plant takes each.
            require_ok(runner.schedule(command), "a solution's command");
        }
    }
    // Tick by tick at x1, as the window's timer would, without its waits.
    const std::uint64_t limit = lesson.end_at.value_or(lesson.start_step() + kLimitSteps);
    clock.set_speed_index(PlantClock::kNormalSpeed);
    while (!session.run().finished() && clock.step() < limit) {
        // A freeze the lesson asks for is answered at once by running on.
        clock.set_running(true);
        clock.tick();
    }
    return write_debrief(job.pdf, session, clock, events);
}

}  // namespace ui
