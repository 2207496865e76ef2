// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run recorded and written as a lesson: the written lesson loads, and
// running it with its written solution brings the plant to the same state
// at the same step, bit for bit, from a cold start or from a snapshot, and
// after a backtrack that undid part of the run.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/Graphics.h"
#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonWriter.h"
#include "model/Alarm.h"
#include "model/PlantTime.h"
#include "model/PlantValues.h"
#include "model/Snapshot.h"
#include "runner/PlantRunner.h"
#include "tests/TestFiles.h"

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
snapshot::PlantState replayed_state(const std::string& path, std::uint64_t end) {
    Result<lesson::Lesson> read = lesson::load_lesson(path);
    EXPECT_TRUE(read.ok()) << read.status().message();
    std::string solution = path.substr(0, path.size() - 5) + ".solution";
    Result<std::vector<Command>> commands = lesson::load_solution(solution);
    EXPECT_TRUE(commands.ok()) << commands.status().message();
    if (!read.ok() || !commands.ok()) {
        return {};
    }
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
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
    return runner.capture();
}

std::string replayed(const std::string& path, std::uint64_t end) {
    return snapshot::to_text(replayed_state(path, end));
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
    PlantRunner runner(canvas, {});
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
    const Status written = lesson::write_lesson(path, "Recorded run", record.start(),
                                                record.alarms(), record.commands(), end);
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
    ASSERT_TRUE(
        lesson::write_lesson(path, "A run", std::nullopt, default_alarms(), commands, 100).ok());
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
    EXPECT_EQ(read->checks[1].name, "open:V4 given");
    EXPECT_EQ(read->checks[1].name_sv, "open:V4 utfört");
}

TEST(LessonWriter, AnUnwritablePlaceIsNamed) {
    TempDir dir;
    const std::string path = (dir.path() / "missing" / "run.toml").string();
    const Status written =
        lesson::write_lesson(path, "A run", std::nullopt, default_alarms(), {}, 100);
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.message().find(path), std::string::npos) << written.message();
}

// The names of the plant values whose bits differ between `a` and `b`, and
// the step, the faults and the alarms if they differ; empty if none does.
// The armed commands are not compared: a lesson holds the commands given.
std::string differences(const snapshot::PlantState& a, const snapshot::PlantState& b) {
    std::string text;
    std::size_t count = 0;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        if (std::bit_cast<std::uint64_t>(a.values[i]) !=
            std::bit_cast<std::uint64_t>(b.values[i])) {
            text += std::string(plant_values()[i].name) + " ";
            ++count;
        }
    }
    if (count > 0) {
        text = std::to_string(count) + " of " + std::to_string(kValueCount) + " differ: " + text;
    }
    if (a.step != b.step) {
        text += "step " + std::to_string(a.step) + " against " + std::to_string(b.step) + " ";
    }
    if (a.faults != b.faults) {
        text += "faults ";
    }
    if (a.alarms != b.alarms) {
        text += "alarms ";
    }
    return text;
}

// An alarm's every field as text, its numbers exact.
std::string alarm_text(const AlarmDefinition& a) {
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%a %a %a %a", a.limit, a.deadband, a.on_delay,
                  a.gate.limit);
    return a.tag + "|" + std::to_string(static_cast<int>(a.source)) + "|" + a.value + "|" +
           a.minus + "|" + std::to_string(a.magnitude) + "|" +
           std::to_string(static_cast<int>(a.side)) + "|" + numbers + "|" + a.gate.value + "|" +
           std::to_string(static_cast<int>(a.gate.side)) + "|" +
           std::to_string(static_cast<int>(a.priority)) + "|" + a.message + "\n";
}

std::string alarms_text(const std::vector<AlarmDefinition>& alarms) {
    std::string text;
    for (const AlarmDefinition& a : alarms) {
        text += alarm_text(a);
    }
    return text;
}

// A lesson with alarms of its own: one added, with a gate, and a default
// alarm changed, its limit a number with every digit counting and its gate
// taken away.
const char* const kAlarmLesson = R"(format = 1
title = "own alarms"
pass_mark = 50
[[alarm]]
tag = "P1-ON"
value = "P1.speed"
limit = 0.5
deadband = 0.1
on_delay = 2
priority = "low"
gate = { value = "P1.set_speed", side = "high", limit = 0.25 }
message = "P1 running"
[[alarm]]
tag = "VX1-LOWFLOW"
limit = 12.345678901234567
on_delay = 0.6
gate = {}
[[check]]
name = "ack"
weight = 1
kind = "acknowledged"
alarm = "P1-ON"
within = 10
[end]
at = "5:00"
)";

// What the window does to the plant, in order.
struct Act {
    enum Kind {
        run,       // to `step`, one step a call, as the clock at x1
        give,      // `text` given now, between two steps, as a menu gives it
        schedule,  // `text` scheduled
        back,      // to the backtrack point of `step`
        snapshot,  // the state now saved and loaded, a new run
        lesson,    // the lesson `text` started
    } kind;
    std::uint64_t step = 0;
    const char* text = "";
};

// A run in the window: the plant runner with its record, and the lesson
// started on it, if any, stepped with the plant.
class WindowRun {
  public:
    explicit WindowRun(const TempDir& dir) : dir_(dir), runner_(canvas_, {}), record_(runner_) {
        EXPECT_TRUE(runner_.set_alarms(default_alarms()).ok());
    }

    void play(const std::vector<Act>& acts) {
        for (const Act& act : acts) {
            switch (act.kind) {
                case Act::run:
                    while (runner_.step() < act.step) {
                        runner_.advance(1, PlantRunner::Labels::none, [this](std::uint64_t s) {
                            if (run_) {
                                run_->after_step(s);
                            }
                        });
                    }
                    break;
                case Act::give: {
                    const Status given = runner_.give(command(act.text));
                    EXPECT_TRUE(given.ok()) << act.text << ": " << given.message();
                    break;
                }
                case Act::schedule: {
                    const Status scheduled = runner_.schedule(command(act.text));
                    EXPECT_TRUE(scheduled.ok()) << act.text << ": " << scheduled.message();
                    break;
                }
                case Act::back: {
                    const auto& points = runner_.backtrack_points();
                    const auto point = std::find_if(points.begin(), points.end(),
                                                    [&](auto& p) { return p.step == act.step; });
                    ASSERT_NE(point, points.end()) << act.step;
                    runner_.backtrack_to(static_cast<std::size_t>(point - points.begin()));
                    break;
                }
                case Act::snapshot:
                    runner_.restore(runner_.capture());
                    break;
                case Act::lesson: {
                    const std::string path = (dir_.path() / "given.toml").string();
                    std::ofstream(path, std::ios::binary) << act.text;
                    Result<lesson::Lesson> read = lesson::load_lesson(path);
                    ASSERT_TRUE(read.ok()) << read.status().message();
                    run_.reset();
                    lesson_ = std::make_unique<lesson::Lesson>(std::move(*read));
                    run_ = std::make_unique<lesson::LessonRun>(*lesson_, runner_);
                    break;
                }
            }
        }
    }

    Status save(const std::string& path) {
        return lesson::write_lesson(path, "Recorded run", record_.start(), record_.alarms(),
                                    record_.commands(), runner_.step());
    }

    PlantRunner& runner() { return runner_; }

  private:
    const TempDir& dir_;
    NullGraphics canvas_;
    PlantRunner runner_;
    lesson::RunRecord record_;
    std::unique_ptr<lesson::Lesson> lesson_;
    std::unique_ptr<lesson::LessonRun> run_;
};

struct WindowCase {
    const char* name;
    std::vector<Act> acts;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowRunTest : public ::testing::TestWithParam<WindowCase> {};

// The lesson written from a run in the window, loaded and run with its
// solution, ends in the same state at the same step, bit for bit, with the
// same alarms.
TEST_P(WindowRunTest, WrittenLessonReplaysTheWindowsRun) {
    TempDir dir;
    WindowRun window(dir);
    window.play(GetParam().acts);
    const std::string path = (dir.path() / "recorded.toml").string();
    const Status written = window.save(path);
    ASSERT_TRUE(written.ok()) << written.message();
    Result<lesson::Lesson> read = lesson::load_lesson(path);
    ASSERT_TRUE(read.ok()) << read.status().message();
    EXPECT_EQ(alarms_text(read->alarms), alarms_text(window.runner().alarms().definitions()));
    const snapshot::PlantState original = window.runner().capture();
    EXPECT_EQ(differences(replayed_state(path, original.step), original), "");
}

const WindowCase kWindowCases[] = {
    // Back to 0:30, V4 opened there, back to 0:30 again: the opening is
    // undone, the filter's malfunction of 0:30 itself is not.
    {"BackTwiceToTheSamePoint",
     {{Act::schedule, 0, "0:open:P1"},
      {Act::schedule, 0, "150:fail:F1:nobackflush"},
      {Act::run, 250},
      {Act::back, 150},
      {Act::give, 0, "0:open:V4"},
      {Act::give, 0, "0:close:V2"},
      {Act::back, 150},
      {Act::give, 0, "0:open:V5"},
      {Act::run, 400}}},
    // The plant frozen at 0:40: operator commands before, between and after
    // malfunctions and repairs of that step, in the order given. The pump's
    // start before its trip's repair is forgotten by the repair; after it,
    // it starts the pump.
    {"OperatorCommandsAndMalfunctionsOfOneStep",
     {{Act::schedule, 0, "0:open:P1"},
      {Act::schedule, 0, "100:fail:P1:trip"},
      {Act::run, 200},
      {Act::give, 0, "0:open:V4"},
      {Act::give, 0, "0:fail:V4:stuck"},
      {Act::give, 0, "0:open:P1"},
      {Act::give, 0, "0:repair:P1"},
      {Act::give, 0, "0:close:V2"},
      {Act::run, 300},
      {Act::give, 0, "0:fail:P1:trip"},
      {Act::give, 0, "0:repair:all"},
      {Act::give, 0, "0:open:P1"},
      {Act::run, 450}}},
    // The same at the start of a run from a snapshot.
    {"OperatorCommandBeforeARepairAtTheStart",
     {{Act::schedule, 0, "0:open:P1"},
      {Act::schedule, 0, "100:fail:P1:trip"},
      {Act::run, 120},
      {Act::snapshot},
      {Act::give, 0, "0:open:P1"},
      {Act::give, 0, "0:repair:P1"},
      {Act::run, 300}}},
    // A lesson with alarms of its own, its alarm acknowledged.
    {"DuringALessonWithItsOwnAlarms",
     {{Act::lesson, 0, kAlarmLesson},
      {Act::schedule, 0, "0:open:P1"},
      {Act::run, 40},
      {Act::give, 0, "0:ack:P1-ON"},
      {Act::give, 0, "0:close:V2"},
      {Act::run, 200},
      {Act::give, 0, "0:ack:all"},
      {Act::run, 260}}},
};

std::string window_case_name(const ::testing::TestParamInfo<WindowCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowRunTest, ::testing::ValuesIn(kWindowCases), window_case_name);

// Saved where the recorded run starts, there is nothing to replay: refused,
// saying why, and no file is written.
TEST(LessonWriter, ARunThatHasNotStartedIsRefused) {
    for (const std::vector<Act>& acts :
         {std::vector<Act>{}, std::vector<Act>{{Act::run, 120}, {Act::snapshot}},
          std::vector<Act>{{Act::run, 20}, {Act::snapshot}, {Act::give, 0, "0:open:P1"}}}) {
        TempDir dir;
        WindowRun window(dir);
        window.play(acts);
        const Status written = window.save((dir.path() / "recorded.toml").string());
        ASSERT_FALSE(written.ok()) << acts.size();
        EXPECT_EQ(written.message(),
                  "nothing to save as a lesson: the plant has not run since the run began at " +
                      ::plant_time_text(window.runner().step()));
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << acts.size();
    }
}

// A file that cannot be written leaves the lesson's other files as they
// were: an older lesson of that name stays whole.
TEST(LessonWriter, AFileThatCannotBeWrittenChangesNone) {
    TempDir dir;
    WindowRun window(dir);
    window.play({{Act::schedule, 0, "0:open:P1"},
                 {Act::run, 120},
                 {Act::snapshot},
                 {Act::give, 0, "0:open:V4"},
                 {Act::run, 200}});
    const std::filesystem::path base = dir.path() / "recorded";
    for (const char* suffix : {".toml", ".morvika"}) {
        std::ofstream(base.string() + suffix, std::ios::binary) << "older " << suffix;
    }
    std::filesystem::create_directory(base.string() + ".solution");
    const Status written = window.save(base.string() + ".toml");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.message(), "cannot write '" + base.string() + ".solution': Is a directory");
    for (const char* suffix : {".toml", ".morvika"}) {
        EXPECT_EQ(read_file(base.string() + suffix), std::string("older ") + suffix);
    }
}

}  // namespace
