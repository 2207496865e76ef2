// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run recorded and written as a lesson: the written lesson loads, and
// running it with its written solution brings the plant to the same state
// at the same step, bit for bit, from a cold start or from a snapshot, and
// after a backtrack that undid part of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Alarm.h"
#include "Graphics.h"
#include "Lesson.h"
#include "LessonRun.h"
#include "LessonWriter.h"
#include "PlantRunner.h"
#include "Snapshot.h"
#include "TestFiles.h"

namespace {

Command command(const std::string& text) {
    Result<Command> parsed = parse_command(text);
    EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.status().message();
    return parsed.ok() ? *parsed : Command{};
}

// Schedules the commands' texts "S:ACTION:TARGET..." and runs to `step`.
void run(PlantRunner& runner, const std::vector<std::string>& commands, std::uint64_t step) {
    for (const std::string& text : commands) {
        const Status scheduled = runner.schedule(command(text));
        EXPECT_TRUE(scheduled.ok()) << text << ": " << scheduled.message();
    }
    runner.advance(step - runner.step());
}

struct Recorded {
    std::string state;  // the plant's state at the end, as snapshot text
    std::uint64_t end = 0;
};

// Loads the lesson at `path` with its solution, runs it to `end` on a plant
// of its own, and gives the state there.
std::string replayed(const std::string& path, std::uint64_t end) {
    Result<lesson::Lesson> read = lesson::load_lesson(path);
    EXPECT_TRUE(read.ok()) << read.status().message();
    std::string solution = path.substr(0, path.size() - 5) + ".solution";
    Result<std::vector<Command>> commands = lesson::load_solution(solution);
    EXPECT_TRUE(commands.ok()) << commands.status().message();
    if (!read.ok() || !commands.ok()) {
        return "not replayed";
    }
    NullGraphics canvas;
    PlantRunner runner(canvas);
    EXPECT_TRUE(runner.set_alarms(default_alarms()).ok());
    lesson::LessonRun lesson_run(*read, runner);
    for (const Command& c : *commands) {
        const Status scheduled = runner.schedule(c);
        EXPECT_TRUE(scheduled.ok()) << command_text(c) << ": " << scheduled.message();
    }
    while (runner.step() < end) {
        runner.advance(1, PlantRunner::Labels::none,
                       [&lesson_run](std::uint64_t s) { lesson_run.after_step(s); });
    }
    return snapshot::to_text(runner.capture());
}

struct Case {
    const char* name;
    // The run: what is given before the snapshot (empty: a cold start) and
    // after it, and the step it runs to.
    std::vector<std::string> before;
    std::uint64_t snapshot_at;
    std::vector<std::string> after;
    std::uint64_t end;
    // Goes back to the backtrack point at this step and gives `then`.
    std::uint64_t back_to;
    std::vector<std::string> then;
    std::uint64_t then_end;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LessonWriterTest : public ::testing::TestWithParam<Case> {};

TEST_P(LessonWriterTest, WrittenLessonReplaysTheRunBitForBit) {
    const Case& c = GetParam();
    TempDir dir;
    NullGraphics canvas;
    PlantRunner runner(canvas);
    ASSERT_TRUE(runner.set_alarms(default_alarms()).ok());
    lesson::RunRecord record(runner);
    if (c.snapshot_at > 0) {
        run(runner, c.before, c.snapshot_at);
        runner.restore(runner.capture());  // as a snapshot loaded
    }
    run(runner, c.after, c.end);
    std::uint64_t end = c.end;
    if (c.back_to > 0) {
        std::size_t index = 0;
        while (runner.backtrack_points()[index].step != c.back_to) {
            ++index;
        }
        runner.backtrack_to(index);
        run(runner, c.then, c.then_end);
        end = c.then_end;
    }
    const std::string path = (dir.path() / "recorded.toml").string();
    const Status written =
        lesson::write_lesson(path, "Recorded run", record.start(), record.commands(), end);
    ASSERT_TRUE(written.ok()) << written.message();
    EXPECT_EQ(std::filesystem::exists(dir.path() / "recorded.morvika"), c.snapshot_at > 0);
    EXPECT_EQ(replayed(path, end), snapshot::to_text(runner.capture()));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LessonWriterTest,
    ::testing::Values(
        Case{"ColdStart",
             {},
             0,
             {"0:open:P1", "37:fail:F1:nobackflush", "121:open:V4", "121:open:V5",
              "143:fail:V3:leak:0.3", "150:close:V2", "400:repair:F1", "402:gt:V1:0.4"},
             600,
             0,
             {},
             0},
        Case{"FromASnapshot",
             {"0:open:P1", "30:fail:V2:stuck"},
             301,
             {"301:open:V4", "333:repair:V2:stuck", "334:close:V2", "451:fail:P1:trip"},
             700,
             0,
             {},
             0},
        Case{"AfterABacktrack",
             {},
             0,
             {"0:open:P1", "100:fail:F1:nobackflush", "200:open:V4", "310:fail:V3:leak:0.5",
              "320:close:V2"},
             400,
             300,
             {"301:open:V5", "307:fail:V1:stuck"},
             500}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(LessonWriter, WritesEventsAtTheirTimesAndTheOperatorsCommandsAsTheSolution) {
    TempDir dir;
    const std::vector<Command> commands = {command("0:open:P1"), command("37:fail:F1:nobackflush"),
                                           command("37:fail:V3:leak:0.3"), command("40:open:V4"),
                                           command("55:repair:F1")};
    const std::string path = (dir.path() / "run.toml").string();
    ASSERT_TRUE(lesson::write_lesson(path, "A run", std::nullopt, commands, 100).ok());
    Result<lesson::Lesson> read = lesson::load_lesson(path);
    ASSERT_TRUE(read.ok()) << read.status().message();
    EXPECT_EQ(read->title, "A run");
    EXPECT_FALSE(read->start.has_value());
    EXPECT_EQ(read->end_at, 100u);
    ASSERT_EQ(read->events.size(), 2u);
    EXPECT_EQ(read->events[0].at, 37u);
    ASSERT_EQ(read->events[0].actions.size(), 2u);
    EXPECT_EQ(lesson::action_text(read->events[0].actions[0].command), "fail:F1:nobackflush");
    EXPECT_EQ(lesson::action_text(read->events[0].actions[1].command), "fail:V3:leak:0.3");
    EXPECT_EQ(read->events[1].at, 55u);
    EXPECT_EQ(lesson::action_text(read->events[1].actions[0].command), "repair:F1");
    Result<std::vector<Command>> solution = lesson::load_solution(dir.path() / "run.solution");
    ASSERT_TRUE(solution.ok()) << solution.status().message();
    EXPECT_EQ(*solution, (std::vector<Command>{commands[0], commands[3]}));
    ASSERT_EQ(read->checks.size(), 2u);
    EXPECT_EQ(read->checks[0].action, "open:P1");
    EXPECT_EQ(read->checks[1].action, "open:V4");
    EXPECT_EQ(read->checks[1].by, 100u);
}

TEST(LessonWriter, AnUnwritablePlaceIsNamed) {
    TempDir dir;
    const std::string path = (dir.path() / "missing" / "run.toml").string();
    const Status written = lesson::write_lesson(path, "A run", std::nullopt, {}, 100);
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.message().find(path), std::string::npos) << written.message();
}

}  // namespace
