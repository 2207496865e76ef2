// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson run on the plant runner: events at exact steps, scores that do
// not depend on how the plant is stepped, and a backtrack that takes the
// lesson back with the plant.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "display/Graphics.h"
#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "model/PlantValues.h"
#include "model/Snapshot.h"
#include "runner/PlantRunner.h"
#include "tests/LessonSummary.h"
#include "tests/TestFiles.h"
#include "tests/TestLog.h"

namespace {

using lesson::Lesson;
using lesson::LessonRun;

Lesson read_lesson(const TempDir& dir, const std::string& text,
                   const lesson::StateSource* states = nullptr) {
    const std::string path = (dir.path() / "lesson.toml").string();
    std::ofstream(path, std::ios::binary) << text;
    Result<Lesson> read = lesson::load_lesson(path, states);
    if (!read.ok()) {
        ADD_FAILURE() << read.status().message();
        return Lesson{};
    }
    return std::move(*read);
}

Lesson shipped_lesson() {
    Result<Lesson> read = lesson::load_lesson(MORVIKA_LESSONS "/filter-by-hand.toml");
    if (!read.ok()) {
        ADD_FAILURE() << read.status().message();
        return Lesson{};
    }
    return std::move(*read);
}

std::vector<Command> shipped_solution() {
    Result<std::vector<Command>> read =
        lesson::load_solution(MORVIKA_LESSONS "/filter-by-hand.solution");
    EXPECT_TRUE(read.ok()) << read.status().message();
    return read.ok() ? *read : std::vector<Command>{};
}

// Steps until the plant is at `step` or the lesson has ended, `chunk` steps
// a call of advance().
void run_to(PlantRunner& runner, LessonRun& run, std::uint64_t step, std::uint64_t chunk = 1) {
    while (runner.step() < step) {
        runner.advance(std::min(chunk, step - runner.step()), PlantRunner::Labels::none,
                       [&run](std::uint64_t s) { run.after_step(s); });
    }
}

std::string notes_text(const std::vector<lesson::LessonNote>& notes) {
    std::string text;
    for (const lesson::LessonNote& note : notes) {
        text += std::to_string(note.step) + " " + note.text.english() + "\n";
    }
    return text;
}

// Hears the commands given to the plant.
struct CommandLog : PlantListener {
    std::vector<std::string> commands;
    void plant_event(const PlantEvent& event) override {
        if (event.kind != EventKind::backflush && event.command && event.opens_entry()) {
            commands.push_back(command_text(*event.command));
        }
    }
};

double column(const csv::PlantRow& row, const char* name) {
    return row[*find_column(name)];
}

// The alarms' statuses after every step, as a condition reads them.
struct AlarmLog : PlantListener {
    explicit AlarmLog(const PlantRunner& r) : runner(r) { plant_stepped(r.step()); }
    void plant_stepped(std::uint64_t step) override {
        steps.push_back(step);
        statuses.push_back(runner.alarms().statuses());
    }
    const std::vector<AlarmStatus>& at(std::uint64_t step) const {
        const auto i = std::find(steps.begin(), steps.end(), step);
        EXPECT_NE(i, steps.end()) << step;
        return statuses.at(static_cast<std::size_t>(i - steps.begin()));
    }
    const PlantRunner& runner;
    std::vector<std::uint64_t> steps;
    std::vector<std::vector<AlarmStatus>> statuses;
};

// One step's alarms, by tag.
struct AlarmView {
    const AlarmSet& set;
    const std::vector<AlarmStatus>& statuses;
    const AlarmStatus& operator[](const char* tag) const { return statuses.at(*set.find(tag)); }
    bool is(const char* tag, AlarmState state) const { return (*this)[tag].state == state; }
};

struct ConditionCase {
    const char* what;
    const char* when;
    const char* hold;  // the value of 'for', seconds
    bool repeat;
    // The same condition, on a history row and the alarms after that step.
    std::function<bool(const csv::PlantRow&, const AlarmView&)> holds;
    std::size_t min_actions;  // how many times it acts at least, so that it is not vacuous
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.what << ": " << c.when;
}

class ConditionTest : public testing::TestWithParam<ConditionCase> {};

// The pump is started, stopped and started again by the lesson; the
// trainee acknowledges the alarm P1-ON (the lesson's own, raised while the
// pump runs) once cleared and once raised, and shelves it. The event under
// test acts at the steps the runner's own history and alarms say its
// condition held long enough, its command given after exactly those steps.
TEST_P(ConditionTest, ActsAtTheExactSteps) {
    const ConditionCase& c = GetParam();
    TempDir dir;
    const Lesson lesson = read_lesson(dir, std::string(R"(format = 1
title = "conditions"
pass_mark = 0
[[event]]
at = "0:00"
commands = ["open:P1"]
[[event]]
at = "0:20"
commands = ["close:P1"]
[[event]]
at = "0:40"
commands = ["open:P1"]
[[alarm]]
tag = "P1-ON"
value = "P1.speed"
limit = 0.5
deadband = 0.1
on_delay = 2
message = "P1 running"
[[alarm]]
tag = "VX1-LOWFLOW"
on_delay = 5
[[event]]
when = ")") + c.when + "\"\nfor = " + c.hold +
                                               "\nrepeat = " + (c.repeat ? "true" : "false") + R"(
message = "now"
commands = ["gt:V4:0.3"]
[[check]]
name = "c"
weight = 1
kind = "end"
condition = "P1.speed > 0.5"
[end]
at = "1:30"
)");
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    CommandLog log;
    runner.add_listener(&log);
    LessonRun run(lesson, runner);
    AlarmLog alarms(runner);
    runner.add_listener(&alarms);
    for (const char* command : {"150:ack:P1-ON", "300:ack:P1-ON", "350:shelve:P1-ON:10"}) {
        ASSERT_TRUE(runner.schedule(*parse_command(command)).ok()) << command;
    }
    run_to(runner, run, 450, 13);
    runner.remove_listener(&log);
    runner.remove_listener(&alarms);
    ASSERT_TRUE(run.finished());

    // The steps it should act at, from the history: a holding of `hold`
    // steps, once, or again after each time it stopped holding.
    const std::uint64_t hold = lesson.events.back().hold_steps;
    std::vector<std::uint64_t> expected;
    bool holding = false;
    std::uint64_t since = 0;
    bool acted = false;
    for (std::size_t i = 0; i < runner.history().size(); ++i) {
        const std::uint64_t step = runner.history().step_at(i);
        if (!c.holds(runner.history().row_at(i), AlarmView{runner.alarms(), alarms.at(step)})) {
            holding = false;
            acted = acted && !c.repeat;
            continue;
        }
        since = holding ? since : step;
        holding = true;
        if (!acted && step - since >= hold) {
            expected.push_back(step);
            acted = true;
        }
    }
    ASSERT_GE(expected.size(), c.min_actions) << "the case does not exercise the condition";

    std::vector<std::uint64_t> noted;
    for (const lesson::LessonNote& note : run.notes()) {
        noted.push_back(note.step);
    }
    EXPECT_EQ(noted, expected);
    std::vector<std::string> given;
    for (const std::uint64_t step : expected) {
        given.push_back(std::to_string(step) + ":gt:V4:0.3");
    }
    std::vector<std::string> logged;
    for (const std::string& command : log.commands) {
        if (command.ends_with(":gt:V4:0.3")) {
            logged.push_back(command);
        }
    }
    EXPECT_EQ(logged, given);
    // The timed events' commands, at theirs.
    EXPECT_EQ(log.commands.front(), "0:open:P1");
    EXPECT_NE(std::find(log.commands.begin(), log.commands.end(), "100:close:P1"),
              log.commands.end());
    EXPECT_NE(std::find(log.commands.begin(), log.commands.end(), "200:open:P1"),
              log.commands.end());
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, ConditionTest,
    testing::Values(
        ConditionCase{
            "once", "P1.speed > 0.5", "0", false,
            [](const csv::PlantRow& r, const AlarmView&) { return column(r, "P1.speed") > 0.5; },
            1},
        ConditionCase{
            "once_held", "P1.speed > 0.5", "2.4", false,
            [](const csv::PlantRow& r, const AlarmView&) { return column(r, "P1.speed") > 0.5; },
            1},
        ConditionCase{
            "repeating", "P1.speed > 0.5", "0", true,
            [](const csv::PlantRow& r, const AlarmView&) { return column(r, "P1.speed") > 0.5; },
            2},
        ConditionCase{
            "repeating_held", "P1.speed >= 0.9", "3", true,
            [](const csv::PlantRow& r, const AlarmView&) { return column(r, "P1.speed") >= 0.9; },
            2},
        ConditionCase{"and_or", "(P1.speed < 0.99 and P1.speed > 0.2) or VX1.flode > 12.5", "0.2",
                      true,
                      [](const csv::PlantRow& r, const AlarmView&) {
                          return (column(r, "P1.speed") < 0.99 && column(r, "P1.speed") > 0.2) ||
                                 column(r, "VX1.flode") > 12.5;
                      },
                      3},
        ConditionCase{"alarm_active", "P1-ON is active", "0", false,
                      [](const csv::PlantRow&, const AlarmView& a) {
                          return a.is("P1-ON", AlarmState::active);
                      },
                      1},
        ConditionCase{"alarm_returned_held", "P1-ON is returned", "4", true,
                      [](const csv::PlantRow&, const AlarmView& a) {
                          return a.is("P1-ON", AlarmState::returned);
                      },
                      1},
        ConditionCase{"alarm_raised_repeating", "P1-ON is raised", "1", true,
                      [](const csv::PlantRow&, const AlarmView& a) {
                          return a.is("P1-ON", AlarmState::active) ||
                                 a.is("P1-ON", AlarmState::acknowledged);
                      },
                      3},
        ConditionCase{"alarm_acknowledged_and_value", "P1-ON is acknowledged and VX1.flode > 12",
                      "0.4", false,
                      [](const csv::PlantRow& r, const AlarmView& a) {
                          return a.is("P1-ON", AlarmState::acknowledged) &&
                                 column(r, "VX1.flode") > 12;
                      },
                      1},
        ConditionCase{"alarm_unacknowledged_or_shelved",
                      "P1-ON is unacknowledged or P1-ON is shelved", "0", true,
                      [](const csv::PlantRow&, const AlarmView& a) {
                          return a.is("P1-ON", AlarmState::active) ||
                                 a.is("P1-ON", AlarmState::returned) ||
                                 a["P1-ON"].shelved_until != 0;
                      },
                      2},
        // Shelved, it is normal while the pump runs.
        ConditionCase{"alarm_normal", "P1-ON is normal and P1.speed > 0.9", "0", true,
                      [](const csv::PlantRow& r, const AlarmView& a) {
                          return a.is("P1-ON", AlarmState::normal) && column(r, "P1.speed") > 0.9;
                      },
                      1},
        // A default alarm the lesson changed: with its own on-delay of 20 s
        // it is never raised at the pump's start.
        ConditionCase{"changed_default_alarm", "VX1-LOWFLOW is raised", "0", false,
                      [](const csv::PlantRow&, const AlarmView& a) {
                          return a.is("VX1-LOWFLOW", AlarmState::active);
                      },
                      1}),
    [](const testing::TestParamInfo<ConditionCase>& param_info) { return param_info.param.what; });

// A command a lesson's event gives says so in its events; the same command
// given by a person says it is theirs, and both write the same log line.
TEST(LessonRun, EventsSayWhetherTheLessonGaveTheirCommand) {
    TempDir dir;
    const Lesson lesson = read_lesson(dir, R"(format = 1
title = "origins"
pass_mark = 0
[[event]]
at = "0:02"
commands = ["fail:V2:leak:0.3", "open:V4"]
[[check]]
name = "c"
weight = 1
kind = "end"
condition = "P1.speed > 0.5"
[end]
at = "0:10"
)");
    struct Origins : PlantListener {
        std::vector<std::string> seen;
        std::vector<std::string> log_lines;
        void plant_event(const PlantEvent& event) override {
            if (event.command) {
                seen.push_back(command_text(*event.command) +
                               (event.command->origin == Origin::lesson ? " lesson" : " person"));
                log_lines.push_back(event.log_line);
            }
        }
    } origins;
    TestLog log;  // a fixed clock: the lines differ in nothing but who gave them
    NullGraphics canvas;
    PlantRunner runner(canvas, {}, log.sink());
    runner.add_listener(&origins);
    LessonRun run(lesson, runner);
    for (const char* command : {"10:open:V4", "20:fail:V3:stuck", "30:repair:all"}) {
        ASSERT_TRUE(runner.schedule(*parse_command(command)).ok()) << command;
    }
    run_to(runner, run, 50);
    runner.remove_listener(&origins);
    EXPECT_EQ(origins.seen,
              (std::vector<std::string>{"10:fail:V2:leak:0.3 lesson", "10:open:V4 lesson",
                                        "10:open:V4 person", "20:fail:V3:stuck person",
                                        "30:repair:all person"}));
    ASSERT_EQ(origins.log_lines.size(), 5u);
    EXPECT_FALSE(origins.log_lines[1].empty());
    EXPECT_EQ(origins.log_lines[1], origins.log_lines[2]);
}

// The same lesson and commands give the same score however many steps one
// call of advance() takes.
TEST(LessonRun, ScoreDoesNotDependOnTheStepsPerCall) {
    const Lesson lesson = shipped_lesson();
    std::vector<std::string> results;
    for (const std::uint64_t chunk : {1u, 7u, 50u, 5000u}) {
        NullGraphics canvas;
        PlantRunner runner(canvas, {.keep_history = false, .keep_backtrack = false});
        LessonRun run(lesson, runner);
        for (const Command& command : shipped_solution()) {
            ASSERT_TRUE(runner.schedule(command).ok());
        }
        run_to(runner, run, *lesson.end_at, chunk);
        results.push_back(lesson_summary(run.result()) + "\n" + notes_text(run.notes()));
    }
    EXPECT_NE(results[0].find("finished"), std::string::npos) << results[0];
    for (std::size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i], results[0]);
    }
}

// A finished lesson, done badly, is backtracked to before the mistakes and
// done right: its score is that of a run done right from the start, the
// undone minutes counting for nothing.
TEST(LessonRun, BacktrackRecomputesTheChecks) {
    const Lesson lesson = shipped_lesson();
    const std::vector<Command> solution = shipped_solution();
    const std::uint64_t back_to = solution.front().step;  // 600, a backtrack point

    NullGraphics canvas_right;
    PlantRunner right(canvas_right, {});
    LessonRun right_run(lesson, right);
    for (const Command& command : solution) {
        ASSERT_TRUE(right.schedule(command).ok());
    }
    run_to(right, right_run, back_to);
    const std::string right_at_back = lesson_summary(right_run.result());
    run_to(right, right_run, *lesson.end_at);
    ASSERT_TRUE(right_run.result().passed);

    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    LessonRun run(lesson, runner);
    // Wrong: the filter line closed first, the bypass late, nothing put back.
    ASSERT_TRUE(runner.schedule(*parse_command("700:close:V2")).ok());
    ASSERT_TRUE(runner.schedule(*parse_command("1100:open:V4")).ok());
    run_to(runner, run, *lesson.end_at);
    ASSERT_TRUE(run.finished());
    ASSERT_FALSE(run.result().passed) << lesson_summary(run.result());
    ASSERT_NE(lesson_summary(run.result()), lesson_summary(right_run.result()));

    const auto& points = runner.backtrack_points();
    const auto point = std::find_if(points.begin(), points.end(),
                                    [&](const auto& p) { return p.step == back_to; });
    ASSERT_NE(point, points.end());
    runner.backtrack_to(static_cast<std::size_t>(point - points.begin()));
    ASSERT_FALSE(run.abandoned());
    EXPECT_FALSE(run.finished());
    for (const Command& command : runner.pending()) {
        ASSERT_TRUE(runner.cancel(command));
    }
    // Those of step 600 are given at once, as after that step.
    for (const Command& command : solution) {
        ASSERT_TRUE(runner.schedule(command).ok());
    }
    EXPECT_EQ(lesson_summary(run.result()), right_at_back);
    run_to(runner, run, *lesson.end_at);
    EXPECT_EQ(lesson_summary(run.result()), lesson_summary(right_run.result()));
    EXPECT_EQ(notes_text(run.notes()), notes_text(right_run.notes()));
}

// The lesson's checkpoint is a backtrack point of its own; returning to it
// takes the lesson back to that step.
TEST(LessonRun, CheckpointTakesTheLessonBack) {
    const Lesson lesson = shipped_lesson();
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    LessonRun run(lesson, runner);
    NullGraphics canvas_fresh;
    PlantRunner fresh(canvas_fresh, {});
    LessonRun fresh_run(lesson, fresh);
    for (const Command& command : shipped_solution()) {
        ASSERT_TRUE(runner.schedule(command).ok());
        ASSERT_TRUE(fresh.schedule(command).ok());
    }
    run_to(runner, run, *lesson.end_at);
    ASSERT_TRUE(run.result().passed);
    const auto checkpoint = std::find_if(run.notes().begin(), run.notes().end(), [](const auto& n) {
        return n.kind == lesson::LessonAction::Kind::checkpoint;
    });
    ASSERT_NE(checkpoint, run.notes().end());
    const std::uint64_t step = checkpoint->step;
    ASSERT_EQ(runner.checkpoints().size(), 1u);
    EXPECT_EQ(runner.checkpoints()[0].step, step);
    // The message that the filter is clean comes after the checkpoint.
    ASSERT_GT(run.notes().back().step, step);
    const std::uint64_t cuts = run.notes_cut();

    run_to(fresh, fresh_run, step);
    runner.return_to_checkpoint(0);
    EXPECT_EQ(runner.step(), step);
    EXPECT_EQ(lesson_summary(run.result()), lesson_summary(fresh_run.result()));
    EXPECT_EQ(notes_text(run.notes()), notes_text(fresh_run.notes()));
    EXPECT_EQ(run.notes_cut(), cuts + 1);
    // On from there, as the fresh run goes on.
    run_to(runner, run, *lesson.end_at);
    run_to(fresh, fresh_run, *lesson.end_at);
    EXPECT_EQ(lesson_summary(run.result()), lesson_summary(fresh_run.result()));
    EXPECT_EQ(notes_text(run.notes()), notes_text(fresh_run.notes()));
}

// A restore returns the lesson to the state restored: a backtrack point or
// a checkpoint holds its step's due commands, not a command given at that
// step after it was kept. The lesson wants V4 opened by 0:40 (step 200);
// the trainee's opening at 0:30 (step 150) or 0:20 (the checkpoint's step
// 100) is undone by the restore and counts for nothing, while one that was
// scheduled for that step is in the point and counts. Each run must score
// as a headless run of its scheduled commands alone, at the restored step
// and at the end.
const std::string kUndoneLesson = R"(format = 1
title = "undone"
pass_mark = 100
[[event]]
at = "0:20"
checkpoint = "before V4"
[[event]]
at = "0:50"
message = "late"
[[check]]
name = "V4 opened"
weight = 1
kind = "action"
action = "open:V4"
by = "0:40"
[end]
at = "1:00"
)";

// What the window does in an UndoneCase, in order.
struct WindowAct {
    enum Kind { run, open_v4, back_to_150, to_checkpoint } kind;
    std::uint64_t step = 0;  // for run: the step to run to
};

struct UndoneCase {
    const char* name;
    std::vector<std::string> scheduled;  // the commands of both runs
    std::vector<WindowAct> script;       // the window's run; then it goes on to the end
    std::uint64_t restored;              // the step the last restore returns to
    bool passed;                         // the score at the end
};

void PrintTo(const UndoneCase& c, std::ostream* os) {
    *os << c.name;
}

class UndoneTest : public testing::TestWithParam<UndoneCase> {};

TEST_P(UndoneTest, RestoreTakesBackWhatWasGivenAfterThePoint) {
    const UndoneCase& c = GetParam();
    TempDir dir;
    const Lesson lesson = read_lesson(dir, kUndoneLesson);
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    LessonRun run(lesson, runner);
    NullGraphics canvas_headless;
    PlantRunner headless(canvas_headless, {});
    LessonRun headless_run(lesson, headless);
    for (const std::string& text : c.scheduled) {
        ASSERT_TRUE(runner.schedule(*parse_command(text)).ok()) << text;
        ASSERT_TRUE(headless.schedule(*parse_command(text)).ok()) << text;
    }
    for (const WindowAct& act : c.script) {
        switch (act.kind) {
            case WindowAct::run:
                run_to(runner, run, act.step);
                break;
            case WindowAct::open_v4:
                ASSERT_TRUE(runner.give(*parse_command("0:open:V4")).ok());
                break;
            case WindowAct::back_to_150: {
                const auto& points = runner.backtrack_points();
                const auto point = std::find_if(points.begin(), points.end(),
                                                [](const auto& p) { return p.step == 150; });
                ASSERT_NE(point, points.end());
                runner.backtrack_to(static_cast<std::size_t>(point - points.begin()));
                break;
            }
            case WindowAct::to_checkpoint:
                ASSERT_EQ(runner.checkpoints().size(), 1u);
                runner.return_to_checkpoint(0);
                break;
        }
        ASSERT_FALSE(run.abandoned());
    }
    ASSERT_EQ(runner.step(), c.restored);
    run_to(headless, headless_run, c.restored);
    ASSERT_EQ(snapshot::to_text(runner.capture()), snapshot::to_text(headless.capture()));
    EXPECT_EQ(lesson_summary(run.result()), lesson_summary(headless_run.result()));
    EXPECT_EQ(notes_text(run.notes()), notes_text(headless_run.notes()));

    run_to(runner, run, *lesson.end_at);
    run_to(headless, headless_run, *lesson.end_at);
    EXPECT_EQ(lesson_summary(run.result()), lesson_summary(headless_run.result()));
    EXPECT_EQ(notes_text(run.notes()), notes_text(headless_run.notes()));
    EXPECT_EQ(run.result().passed, c.passed) << lesson_summary(run.result());
}

constexpr WindowAct kRunOn{WindowAct::run, 250};
constexpr WindowAct kOpen{WindowAct::open_v4};
constexpr WindowAct kBack{WindowAct::back_to_150};
constexpr WindowAct kReturn{WindowAct::to_checkpoint};

INSTANTIATE_TEST_SUITE_P(
    Lessons, UndoneTest,
    testing::Values(
        // Back to 0:30, V4 opened there, at once back to 0:30 again.
        UndoneCase{"opened_after_a_backtrack_backtracked_at_once",
                   {},
                   {kRunOn, kBack, kOpen, kBack},
                   150,
                   false},
        UndoneCase{"opened_after_a_backtrack_backtracked_later",
                   {},
                   {kRunOn, kBack, kOpen, kRunOn, kBack},
                   150,
                   false},
        // Opened as the plant reached 0:30, taken back from later on.
        UndoneCase{
            "opened_at_the_point", {}, {{WindowAct::run, 150}, kOpen, kRunOn, kBack}, 150, false},
        UndoneCase{"opened_at_the_checkpoint",
                   {},
                   {{WindowAct::run, 100}, kOpen, kRunOn, kReturn},
                   100,
                   false},
        UndoneCase{"opened_after_a_return_returned_at_once",
                   {},
                   {kRunOn, kReturn, kOpen, kReturn},
                   100,
                   false},
        // Scheduled for the point's step: given before the point was kept.
        UndoneCase{"scheduled_at_the_point", {"150:open:V4"}, {kRunOn, kBack, kBack}, 150, true},
        UndoneCase{"scheduled_at_the_checkpoint",
                   {"100:open:V4"},
                   {kRunOn, kReturn, kOpen, kReturn},
                   100,
                   true}),
    [](const testing::TestParamInfo<UndoneCase>& param_info) { return param_info.param.name; });

// The alarm P1-ON is raised twice: the pump runs from 0:00 to 0:20 and from
// 0:40 on. Each raising must be acknowledged within 5 s (25 steps).
const std::string kAcknowledgeLesson = R"(format = 1
title = "acknowledge"
pass_mark = 50
[[alarm]]
tag = "P1-ON"
value = "P1.speed"
limit = 0.5
deadband = 0.1
on_delay = 2
message = "P1 running"
[[event]]
at = "0:00"
commands = ["open:P1"]
[[event]]
at = "0:20"
commands = ["close:P1"]
[[event]]
at = "0:40"
commands = ["open:P1"]
[[check]]
name = "ack"
weight = 4
kind = "acknowledged"
alarm = "P1-ON"
within = 5
[end]
at = "1:30"
)";

// The steps after which the alarm `tag` was raised.
struct RaisedLog : PlantListener {
    void plant_event(const PlantEvent& event) override {
        if (event.kind == EventKind::alarm_raised && event.target == "P1-ON") {
            steps.push_back(event.step);
        }
    }
    std::vector<std::uint64_t> steps;
};

// Runs the acknowledge lesson with `commands`, built from the steps the
// alarm is raised at (which acknowledging does not move), to `until`.
lesson::LessonResult run_acknowledge(
    const Lesson& lesson,
    const std::function<std::vector<std::string>(const std::vector<std::uint64_t>&)>& commands,
    std::uint64_t until = 450) {
    std::vector<std::uint64_t> raised;
    {
        NullGraphics canvas;
        PlantRunner runner(canvas, {.keep_history = false, .keep_backtrack = false});
        RaisedLog log;
        runner.add_listener(&log);
        LessonRun run(lesson, runner);
        run_to(runner, run, 450);
        runner.remove_listener(&log);
        raised = log.steps;
    }
    EXPECT_EQ(raised.size(), 2u);
    NullGraphics canvas;
    PlantRunner runner(canvas, {.keep_history = false, .keep_backtrack = false});
    LessonRun run(lesson, runner);
    for (const std::string& command : commands(raised)) {
        EXPECT_TRUE(runner.schedule(*parse_command(command)).ok()) << command;
    }
    run_to(runner, run, until);
    return run.result();
}

std::string at(std::uint64_t step, const char* action) {
    return std::to_string(step) + ":" + action;
}

struct AcknowledgeCase {
    const char* what;
    std::int64_t first;   // steps from the first raising to its acknowledgement; -1: none
    std::int64_t second;  // the same for the second
    const char* action;   // how: "ack:P1-ON", "ack:all" or a shelving
    const char* figure;
    double deduction;
};

void PrintTo(const AcknowledgeCase& c, std::ostream* os) {
    *os << c.what;
}

class AcknowledgeTest : public testing::TestWithParam<AcknowledgeCase> {};

TEST_P(AcknowledgeTest, EachRaisingIsJudged) {
    const AcknowledgeCase& c = GetParam();
    TempDir dir;
    const Lesson lesson = read_lesson(dir, kAcknowledgeLesson);
    const lesson::LessonResult result =
        run_acknowledge(lesson, [&](const std::vector<std::uint64_t>& raised) {
            std::vector<std::string> commands;
            for (std::size_t i = 0; i < 2 && i < raised.size(); ++i) {
                const std::int64_t delay = i == 0 ? c.first : c.second;
                if (delay >= 0) {
                    commands.push_back(at(raised[i] + static_cast<std::uint64_t>(delay), c.action));
                }
            }
            return commands;
        });
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.checks.size(), 1u);
    EXPECT_EQ(result.checks[0].figure, c.figure);
    EXPECT_EQ(result.checks[0].deduction, c.deduction);
    EXPECT_EQ(result.points, 4.0 - c.deduction);
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, AcknowledgeTest,
    testing::Values(
        AcknowledgeCase{"both_in_time", 10, 0, "ack:P1-ON", "2 of 2 in time, longest 2.0 s", 0.0},
        AcknowledgeCase{"on_the_last_step", 25, 25, "ack:all", "2 of 2 in time, longest 5.0 s",
                        0.0},
        AcknowledgeCase{"one_step_late", 26, 3, "ack:P1-ON", "1 of 2 in time, longest 5.2 s", 2.0},
        AcknowledgeCase{"second_never", 1, -1, "ack:P1-ON", "1 of 2 in time, longest 0.2 s", 2.0},
        AcknowledgeCase{"never", -1, -1, "ack:P1-ON", "0 of 2 in time, none acknowledged", 4.0},
        // Shelving hides the alarm; it acknowledges nothing. The pump still
        // runs when each 3 s shelving ends: the alarm is raised anew, and
        // that raising is not acknowledged either.
        AcknowledgeCase{"shelved", 2, 2, "shelve:P1-ON:3", "0 of 4 in time, none acknowledged",
                        4.0}),
    [](const testing::TestParamInfo<AcknowledgeCase>& param_info) {
        return param_info.param.what;
    });

// A raising whose time has not run out is not judged yet; one that has is.
TEST(LessonRun, AcknowledgeTimeStillRunningIsNotJudged) {
    TempDir dir;
    const Lesson lesson = read_lesson(dir, kAcknowledgeLesson);
    std::uint64_t second = 0;
    const auto none = [&](const std::vector<std::uint64_t>& raised) {
        second = raised.at(1);
        return std::vector<std::string>{};
    };
    run_acknowledge(lesson, none);
    ASSERT_GT(second, 0u);
    for (const auto& [step, figure, deduction] :
         {std::tuple{second - 1, "0 of 1 in time, none acknowledged", 4.0},
          std::tuple{second + 25, "0 of 1 in time, none acknowledged, one waiting", 4.0},
          std::tuple{second + 26, "0 of 2 in time, none acknowledged", 4.0}}) {
        const lesson::LessonResult result = run_acknowledge(lesson, none, step);
        EXPECT_EQ(result.checks.at(0).figure, figure) << step;
        EXPECT_EQ(result.checks.at(0).deduction, deduction) << step;
    }
    // Before the alarm was ever raised.
    const lesson::LessonResult early = run_acknowledge(lesson, none, 3);
    EXPECT_EQ(early.checks.at(0).figure, "never raised");
    EXPECT_EQ(early.checks.at(0).deduction, 0.0);
}

// Acknowledged late, then backtracked before the acknowledgement and done
// in time: judged as a run done in time from the start.
TEST(LessonRun, BacktrackRejudgesTheAcknowledgement) {
    TempDir dir;
    const Lesson lesson = read_lesson(dir, kAcknowledgeLesson);
    std::vector<std::uint64_t> raised;
    const lesson::LessonResult right = run_acknowledge(lesson, [&](const auto& r) {
        raised = r;
        return std::vector<std::string>{at(r[0] + 5, "ack:P1-ON"), at(r[1] + 20, "ack:P1-ON")};
    });
    ASSERT_EQ(right.checks.at(0).deduction, 0.0) << right.checks.at(0).figure;
    ASSERT_LT(raised.at(0) + 5, 150u);
    ASSERT_GT(raised.at(1), 150u);

    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    LessonRun run(lesson, runner);
    ASSERT_TRUE(runner.schedule(*parse_command(at(raised[0] + 5, "ack:P1-ON"))).ok());
    ASSERT_TRUE(runner.schedule(*parse_command(at(raised[1] + 60, "ack:P1-ON"))).ok());
    run_to(runner, run, 450);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.result().checks.at(0).figure, "1 of 2 in time, longest 12.0 s");

    const auto& points = runner.backtrack_points();
    const auto point =
        std::find_if(points.begin(), points.end(), [](const auto& p) { return p.step == 150; });
    ASSERT_NE(point, points.end());
    runner.backtrack_to(static_cast<std::size_t>(point - points.begin()));
    ASSERT_FALSE(run.abandoned());
    for (const Command& command : runner.pending()) {
        ASSERT_TRUE(runner.cancel(command));
    }
    ASSERT_TRUE(runner.schedule(*parse_command(at(raised[1] + 20, "ack:P1-ON"))).ok());
    run_to(runner, run, 450);
    EXPECT_EQ(lesson_summary(run.result()), lesson_summary(right));
}

TEST(LessonRun, AnotherSnapshotAbandonsTheLesson) {
    const Lesson lesson = shipped_lesson();
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    LessonRun run(lesson, runner);
    run_to(runner, run, 400);
    runner.restore(*lesson.start);
    EXPECT_TRUE(run.abandoned());
    run_to(runner, run, *lesson.end_at);
    EXPECT_FALSE(run.finished());
    EXPECT_FALSE(run.result().passed);
}

// The seam for states that are not plant values: a source of them answers
// "NAME is WORD" terms, refusing what it does not know.
class StepSource : public lesson::StateSource {
  public:
    explicit StepSource(const PlantRunner* runner) : runner_(runner) {}
    Result<std::size_t> find_state(std::string_view name, std::string_view word) const override {
        if (name != "clock" || word != "late") {
            return Status::error("no state '" + std::string(word) + "' of '" + std::string(name) +
                                 "'");
        }
        return std::size_t{7};
    }
    bool holds(std::size_t id) const override { return id == 7 && runner_->step() >= 40; }
    const PlantRunner* runner_;
};

TEST(LessonRun, StatesComeFromTheirSource) {
    TempDir dir;
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    StepSource states(&runner);
    const std::string text = R"(format = 1
title = "states"
pass_mark = 0
[[event]]
when = "clock is late and V1.vpos > 0.5"
for = 1
message = "late"
[[check]]
name = "c"
weight = 1
kind = "end"
condition = "clock is late"
[end]
at = "0:20"
)";
    const Lesson lesson = read_lesson(dir, text, &states);
    LessonRun run(lesson, runner, &states);
    run_to(runner, run, 100);
    ASSERT_EQ(run.notes().size(), 1u);
    EXPECT_EQ(run.notes()[0].step, 45u);
    EXPECT_TRUE(run.result().passed);

    Result<lesson::Condition> unknown = lesson::parse_condition("clock is early", &states);
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.status().message(), "column 10: no state 'early' of 'clock'");
}

}  // namespace
