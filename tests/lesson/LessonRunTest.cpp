// A lesson run on the plant runner: events at exact steps, scores that do
// not depend on how the plant is stepped, and a backtrack that takes the
// lesson back with the plant.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Graphics.h"
#include "Lesson.h"
#include "LessonRun.h"
#include "PlantRunner.h"
#include "PlantValues.h"
#include "TestFiles.h"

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

// Every figure of a result, numbers exact, for comparing two results.
std::string summary(const lesson::LessonResult& result) {
    char number[64];
    std::string text;
    for (const lesson::CheckResult& check : result.checks) {
        std::snprintf(number, sizeof number, "%.17g", check.deduction);
        text += check.name + "|" + check.figure + "|" + number + "\n";
    }
    std::snprintf(number, sizeof number, "%.17g", result.score);
    text += std::string("score ") + number + (result.passed ? " pass" : " fail") +
            (result.finished ? " finished at " + std::to_string(result.end_step) : " running");
    return text;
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
        if (event.kind != EventKind::backflush) {
            commands.push_back(event.command);
        }
    }
};

double column(const csv::PlantRow& row, const char* name) {
    return row[*find_column(name)];
}

struct ConditionCase {
    const char* what;
    const char* when;
    const char* hold;  // the value of 'for', seconds
    bool repeat;
    std::function<bool(const csv::PlantRow&)> holds;  // the same condition, on a history row
    std::size_t min_actions;  // how many times it acts at least, so that it is not vacuous
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
    *os << c.what << ": " << c.when;
}

class ConditionTest : public testing::TestWithParam<ConditionCase> {};

// The pump is started, stopped and started again by the lesson; the
// event under test acts at the steps the runner's own history says its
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
    PlantRunner runner(canvas);
    CommandLog log;
    runner.add_listener(&log);
    LessonRun run(lesson, runner);
    run_to(runner, run, 450, 13);
    runner.remove_listener(&log);
    ASSERT_TRUE(run.finished());

    // The steps it should act at, from the history: a holding of `hold`
    // steps, once, or again after each time it stopped holding.
    const std::uint64_t hold = lesson.events.back().hold_steps;
    std::vector<std::uint64_t> expected;
    std::optional<std::uint64_t> since;
    bool acted = false;
    for (std::size_t i = 0; i < runner.history().size(); ++i) {
        const std::uint64_t step = runner.history().step_at(i);
        if (!c.holds(runner.history().row_at(i))) {
            since.reset();
            acted = acted && !c.repeat;
            continue;
        }
        since = since.value_or(step);
        if (!acted && step - *since >= hold) {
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
        ConditionCase{"once", "P1.speed > 0.5", "0", false,
                      [](const csv::PlantRow& r) { return column(r, "P1.speed") > 0.5; }, 1},
        ConditionCase{"once_held", "P1.speed > 0.5", "2.4", false,
                      [](const csv::PlantRow& r) { return column(r, "P1.speed") > 0.5; }, 1},
        ConditionCase{"repeating", "P1.speed > 0.5", "0", true,
                      [](const csv::PlantRow& r) { return column(r, "P1.speed") > 0.5; }, 2},
        ConditionCase{"repeating_held", "P1.speed >= 0.9", "3", true,
                      [](const csv::PlantRow& r) { return column(r, "P1.speed") >= 0.9; }, 2},
        ConditionCase{"and_or", "(P1.speed < 0.99 and P1.speed > 0.2) or VX1.flode > 12.5", "0.2",
                      true,
                      [](const csv::PlantRow& r) {
                          return (column(r, "P1.speed") < 0.99 && column(r, "P1.speed") > 0.2) ||
                                 column(r, "VX1.flode") > 12.5;
                      },
                      3}),
    [](const testing::TestParamInfo<ConditionCase>& param_info) { return param_info.param.what; });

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
        results.push_back(summary(run.result()) + "\n" + notes_text(run.notes()));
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
    PlantRunner right(canvas_right);
    LessonRun right_run(lesson, right);
    for (const Command& command : solution) {
        ASSERT_TRUE(right.schedule(command).ok());
    }
    run_to(right, right_run, back_to);
    const std::string right_at_back = summary(right_run.result());
    run_to(right, right_run, *lesson.end_at);
    ASSERT_TRUE(right_run.result().passed);

    NullGraphics canvas;
    PlantRunner runner(canvas);
    LessonRun run(lesson, runner);
    // Wrong: the filter line closed first, the bypass late, nothing put back.
    ASSERT_TRUE(runner.schedule(*parse_command("700:close:V2")).ok());
    ASSERT_TRUE(runner.schedule(*parse_command("1100:open:V4")).ok());
    run_to(runner, run, *lesson.end_at);
    ASSERT_TRUE(run.finished());
    ASSERT_FALSE(run.result().passed) << summary(run.result());
    ASSERT_NE(summary(run.result()), summary(right_run.result()));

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
    EXPECT_EQ(summary(run.result()), right_at_back);
    run_to(runner, run, *lesson.end_at);
    EXPECT_EQ(summary(run.result()), summary(right_run.result()));
    EXPECT_EQ(notes_text(run.notes()), notes_text(right_run.notes()));
}

// The lesson's checkpoint is a backtrack point of its own; returning to it
// takes the lesson back to that step.
TEST(LessonRun, CheckpointTakesTheLessonBack) {
    const Lesson lesson = shipped_lesson();
    NullGraphics canvas;
    PlantRunner runner(canvas);
    LessonRun run(lesson, runner);
    NullGraphics canvas_fresh;
    PlantRunner fresh(canvas_fresh);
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
    EXPECT_EQ(summary(run.result()), summary(fresh_run.result()));
    EXPECT_EQ(notes_text(run.notes()), notes_text(fresh_run.notes()));
    EXPECT_EQ(run.notes_cut(), cuts + 1);
    // On from there, as the fresh run goes on.
    run_to(runner, run, *lesson.end_at);
    run_to(fresh, fresh_run, *lesson.end_at);
    EXPECT_EQ(summary(run.result()), summary(fresh_run.result()));
    EXPECT_EQ(notes_text(run.notes()), notes_text(fresh_run.notes()));
}

TEST(LessonRun, AnotherSnapshotAbandonsTheLesson) {
    const Lesson lesson = shipped_lesson();
    NullGraphics canvas;
    PlantRunner runner(canvas);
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
    PlantRunner runner(canvas);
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
