// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant runner: commands at exact steps whatever the stepping, events
// to every listener, history and backtrack as the window's clock uses them.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "display/Graphics.h"
#include "model/PlantCsv.h"
#include "model/Snapshot.h"
#include "runner/PlantRunner.h"
#include "tests/LogLines.h"
#include "tests/RunnerHelpers.h"
#include "tests/TestLog.h"

namespace {

// Records everything a runner tells.
class Recorder final : public PlantListener {
  public:
    void plant_event(const PlantEvent& event) override { events.push_back(event); }
    void plant_stepped(std::uint64_t step) override { steps.push_back(step); }
    void plant_restored(std::uint64_t step, bool new_run) override {
        restores.push_back({step, new_run});
    }
    std::vector<PlantEvent> events;
    std::vector<std::uint64_t> steps;
    std::vector<std::pair<std::uint64_t, bool>> restores;
};

Command at(std::uint64_t step, Action action, const char* target, double value = 0.0) {
    return {step, action, target, value, {}};
}

// The commands of a short exercise: start the pump, close V1 late, slow V3.
std::vector<Command> exercise() {
    return {at(0, Action::open, "P1"), at(37, Action::set_gt, "V3", 0.2),
            at(37, Action::close, "V3"), at(123, Action::close, "V1"), at(124, Action::open, "V1")};
}

// Steps `runner` to `last` in chunks of `chunk`, the commands scheduled.
snapshot::PlantState run_in_chunks(std::uint64_t chunk, std::uint64_t last) {
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    for (const Command& c : exercise()) {
        EXPECT_TRUE(runner.schedule(c).ok());
    }
    while (runner.step() < last) {
        runner.advance(std::min(chunk, last - runner.step()));
    }
    return runner.capture();
}

TEST(PlantRunner, AScheduledCommandActsAfterItsStepAtEverySpeed) {
    const std::string one = snapshot::to_text(run_in_chunks(1, 400));
    EXPECT_EQ(snapshot::to_text(run_in_chunks(50, 400)), one);
    EXPECT_EQ(snapshot::to_text(run_in_chunks(7, 400)), one);
    EXPECT_EQ(snapshot::to_text(run_in_chunks(400, 400)), one);

    // The same commands given by hand between single steps, as the menus do.
    NullGraphics canvas;
    PlantRunner by_hand(canvas, {});
    for (std::uint64_t step = 0; step < 400; ++step) {
        for (const Command& c : exercise()) {
            if (c.step == step) {
                ASSERT_TRUE(by_hand.give(c).ok());
            }
        }
        by_hand.advance(1);
    }
    EXPECT_EQ(snapshot::to_text(by_hand.capture()), one);
}

TEST(PlantRunner, CommandsAreRefusedWithTheirReason) {
    TestLog log;
    NullGraphics canvas;
    PlantRunner runner(canvas, {}, log.sink());
    runner.advance(10);
    EXPECT_EQ(runner.give(at(0, Action::open, "VX1")).message(),
              "unknown component 'VX1', expected V1 to V5 or P1");
    EXPECT_EQ(runner.schedule(at(9, Action::open, "P1")).message(),
              "step 9 has passed; the plant is at step 10");
    EXPECT_EQ(runner.schedule(at(20, Action::set_gt, "P1", 2.0)).message(),
              "bad value '2', expected a number in [0.1, 1.0]");
    EXPECT_EQ(runner.give(at(0, Action::set_gt, "V1", 0.05)).message(),
              "bad value '0.05', expected a number in [0.1, 1.0]");
    EXPECT_TRUE(runner.pending().empty());
    EXPECT_EQ(log.content(), "") << "a refused command writes no line";
}

struct LogCase {
    const char* what;
    std::vector<std::string> commands;  // given one after the other
    std::string log;                    // the file's bytes afterwards
};

void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.what;
}

class RunnerLog : public ::testing::TestWithParam<LogCase> {};

// The runner writes each command's line to its own sink, and its event
// carries the same line.
TEST_P(RunnerLog, EachCommandWritesItsLineToTheSinkAndItsEvent) {
    const LogCase& c = GetParam();
    TestLog log;
    NullGraphics canvas;
    PlantRunner runner(canvas, {}, log.sink());
    Recorder heard;
    runner.add_listener(&heard);
    for (const std::string& text : c.commands) {
        ASSERT_TRUE(runner.give(command(text)).ok()) << text;
    }
    EXPECT_EQ(log.content(), c.log);
    std::string lines;
    for (const PlantEvent& e : heard.events) {
        if (!e.log_line.empty()) {
            lines += e.log_line + "\r\n";
        }
    }
    EXPECT_EQ(lines, c.log);
    runner.remove_listener(&heard);
}

using log_line::kClosed;
using log_line::kOpened;
using log_line::kStarted;
using log_line::kStopped;
using log_line::pump;
using log_line::pump_gt;
using log_line::valve;
using log_line::valve_gt;

INSTANTIATE_TEST_SUITE_P(
    Fall, RunnerLog,
    ::testing::Values(
        // A command repeated is logged again; the travel-time line's old
        // constant is the one before the command.
        LogCase{"valve",
                {"0:open:V1", "0:open:V1", "0:close:V1", "0:gt:V1:0.8", "0:gt:V1:0.8"},
                valve("V1", kOpened) + valve("V1", kOpened) + valve("V1", kClosed) +
                    valve_gt("0.5", "0.8") + valve_gt("0.8", "0.8")},
        LogCase{"pump",
                {"0:open:P1", "0:open:P1", "0:close:P1", "0:gt:P1:0.3"},
                pump("P1", kStarted) + pump("P1", kStarted) + pump("P1", kStopped) +
                    pump_gt("P1", "0.5", "0.3")},
        LogCase{"travel_time_of_one", {"0:gt:V3:1"}, valve_gt("0.5", "1")},
        // Malfunctions write nothing; a command to a stuck valve or a
        // tripped pump is logged as any other.
        LogCase{"malfunctions",
                {"0:fail:V3:stuck", "0:close:V3", "0:repair:V3", "0:fail:P1:trip", "0:open:P1",
                 "0:repair:P1"},
                valve("V3", kClosed) + pump("P1", kStarted)}),
    [](const auto& fall) { return std::string(fall.param.what); });

TEST(PlantRunner, EveryListenerHearsCommandsAndTheBackflushWithTheirLogLines) {
    TestLog log;
    NullGraphics canvas;
    PlantRunner runner(canvas, {}, log.sink());
    Recorder first;
    Recorder second;
    runner.add_listener(&first);
    runner.add_listener(&second);
    ASSERT_TRUE(runner.schedule(at(0, Action::open, "P1")).ok());
    ASSERT_TRUE(runner.schedule(at(3, Action::set_gt, "V2", 0.3)).ok());
    // Up to the end of the first backflush, which takes a few minutes.
    while (runner.step() < 3000 && first.events.size() < 8) {
        runner.advance(1);
    }
    ASSERT_EQ(first.events.size(), 8u);
    EXPECT_EQ(first.steps.size(), runner.step());
    EXPECT_EQ(second.events.size(), first.events.size());

    const PlantEvent& start = first.events[0];
    EXPECT_EQ(start.kind, EventKind::command);
    EXPECT_EQ(start.step, 0u);
    EXPECT_EQ(start.target, "P1");
    EXPECT_EQ(start.command, command("0:open:P1"));
    EXPECT_EQ(start.log_line, log_line::text(log_line::pump("P1", log_line::kStarted)));
    EXPECT_EQ(first.events[1].command, command("3:gt:V2:0.3"));
    EXPECT_EQ(first.events[1].log_line, log_line::text(log_line::valve_gt("0.5", "0.3")));

    // The backflush's start and end, each three valve commands in order.
    const std::vector<std::string> targets = {"V4", "V5", "V2", "V2", "V4", "V5"};
    const std::vector<std::string> lines = {valve("V4", kOpened), valve("V5", kOpened),
                                            valve("V2", kClosed), valve("V2", kOpened),
                                            valve("V4", kClosed), valve("V5", kClosed)};
    for (std::size_t i = 0; i < 6; ++i) {
        const PlantEvent& e = first.events[2 + i];
        EXPECT_EQ(e.kind, EventKind::backflush) << i;
        EXPECT_EQ(e.target, targets[i]);
        EXPECT_EQ(e.log_line, log_line::text(lines[i])) << i;
        // The filter's own command to the valve.
        ASSERT_TRUE(e.command.has_value());
        EXPECT_EQ(e.command->target, targets[i]);
        EXPECT_EQ(e.command->action, i == 2 || i >= 4 ? Action::close : Action::open) << i;
    }
    EXPECT_EQ(first.events[2].step, first.events[4].step);
    EXPECT_LT(first.events[4].step, first.events[5].step);
    // The step of a backflush event is the step before the one that gave it,
    // as with commands: the history shows the flag set in the step after.
    const PlantHistory& history = runner.history();
    const std::size_t autorens = *find_column("F1.autorens");
    const std::size_t i = history.first_from(first.events[2].step);
    EXPECT_EQ(history.row_at(i)[autorens], 0.0);
    EXPECT_EQ(history.row_at(i + 1)[autorens], 1.0);
    // Every line the listeners heard is in the file, in the same order.
    std::string file;
    for (const PlantEvent& e : first.events) {
        file += e.log_line + "\r\n";
    }
    EXPECT_EQ(log.content(), file);
    runner.remove_listener(&first);
    runner.remove_listener(&second);
}

TEST(PlantRunner, TheRecordDoesNotDependOnTheLogFile) {
    NullGraphics canvas;
    {
        // No sink at all: the events still carry the lines a log would have
        // had, stamped from the system clock.
        PlantRunner runner(canvas, {});
        EXPECT_EQ(runner.log_sink(), nullptr);
        Recorder heard;
        runner.add_listener(&heard);
        ASSERT_TRUE(runner.give(at(0, Action::close, "V3")).ok());
        ASSERT_EQ(heard.events.size(), 1u);
        const std::string& line = heard.events[0].log_line;
        EXPECT_TRUE(line.starts_with("Ventil V3 st\xe4ngd ")) << line;
        ASSERT_EQ(line.size(), 17u + log_line::kStamp.size()) << line;
        const std::string stamp = line.substr(17);
        EXPECT_EQ(stamp.substr(2, 1) + stamp.substr(5, 1) + stamp.substr(8, 2) +
                      stamp.substr(12, 1) + stamp.substr(15, 1),
                  "//  ::")
            << stamp;
        runner.remove_listener(&heard);
    }
    {
        // A sink whose disk is full: the same lines, and the sink says why
        // the file has none of them.
        TestLog log;
        ASSERT_TRUE(log.stream().open("/dev/full").ok());
        PlantRunner runner(canvas, {}, log.sink());
        EXPECT_EQ(runner.log_sink(), log.sink());
        Recorder heard;
        runner.add_listener(&heard);
        ASSERT_TRUE(runner.give(at(0, Action::close, "V3")).ok());
        ASSERT_TRUE(runner.give(at(0, Action::open, "P1")).ok());
        ASSERT_EQ(heard.events.size(), 2u);
        EXPECT_EQ(heard.events[0].log_line, log_line::text(valve("V3", kClosed)));
        EXPECT_EQ(heard.events[1].log_line, log_line::text(pump("P1", kStarted)));
        EXPECT_FALSE(runner.log_sink()->good());
        EXPECT_EQ(runner.log_sink()->error(), ENOSPC);
        EXPECT_EQ(log.content(), "");
        runner.remove_listener(&heard);
    }
}

TEST(PlantRunner, ABacktrackMakesLaterScheduledCommandsDueAgain) {
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    for (const Command& c : {at(0, Action::open, "P1"), at(150, Action::close, "V1"),
                             at(200, Action::close, "V2"), at(320, Action::open, "V4")}) {
        ASSERT_TRUE(runner.schedule(c).ok());
    }
    runner.advance(400);
    const std::string first_run = snapshot::to_text(runner.capture());
    ASSERT_EQ(runner.backtrack_points().size(), 2u);  // steps 150 and 300
    EXPECT_TRUE(runner.pending().empty());

    Recorder heard;
    runner.add_listener(&heard);
    runner.backtrack_to(0);
    EXPECT_EQ(runner.step(), 150u);
    // The point holds the command of its own step; those after are due.
    EXPECT_EQ(runner.pending(),
              (std::vector<Command>{at(200, Action::close, "V2"), at(320, Action::open, "V4")}));
    EXPECT_EQ(runner.backtrack_points().size(), 1u);
    EXPECT_EQ(runner.history().size(), 151u);
    EXPECT_EQ(runner.history().step_at(150), 150u);
    EXPECT_EQ(heard.restores, (std::vector<std::pair<std::uint64_t, bool>>{{150, false}}));

    runner.advance(250);
    EXPECT_EQ(snapshot::to_text(runner.capture()), first_run);
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[0].command, command("200:close:V2"));
    EXPECT_EQ(heard.events[1].command, command("320:open:V4"));
    runner.remove_listener(&heard);
}

// Every backtrack point and checkpoint is told as it is kept, with the
// state then the one kept: within a step, after its due commands; between
// steps, the state as it stands.
TEST(PlantRunner, EveryKeptStateIsToldAsItIsKept) {
    TestLog log;
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    struct KeptLog final : PlantListener {
        explicit KeptLog(const PlantRunner& r) : runner(r) {}
        void plant_kept(std::uint64_t step) override {
            kept.push_back({step, snapshot::to_text(runner.capture())});
        }
        const PlantRunner& runner;
        std::vector<std::pair<std::uint64_t, std::string>> kept;
    } heard(runner);
    runner.add_listener(&heard);
    for (const Command& c : {at(0, Action::open, "P1"), at(100, Action::close, "V1"),
                             at(150, Action::close, "V2"), at(300, Action::open, "V4")}) {
        ASSERT_TRUE(runner.schedule(c).ok());
    }
    runner.advance(320, PlantRunner::Labels::none, [&runner](std::uint64_t step) {
        if (step == 100) {
            runner.keep_checkpoint();
        }
    });
    ASSERT_TRUE(runner.give(at(0, Action::open, "V5")).ok());
    runner.keep_checkpoint();
    runner.remove_listener(&heard);

    ASSERT_EQ(runner.checkpoints().size(), 2u);
    ASSERT_EQ(runner.backtrack_points().size(), 2u);
    const std::vector<std::pair<std::uint64_t, std::string>> expected = {
        {100, snapshot::to_text(runner.checkpoints()[0])},
        {150, snapshot::to_text(runner.backtrack_points()[0])},
        {300, snapshot::to_text(runner.backtrack_points()[1])},
        {320, snapshot::to_text(runner.checkpoints()[1])}};
    EXPECT_EQ(heard.kept, expected);
    // Each holds its step's due command.
    EXPECT_NE(heard.kept[0].second.find("V1.set_vpos 0\n"), std::string::npos);
}

// The commands given, as their text forms.
std::vector<std::string> given(const Recorder& heard) {
    std::vector<std::string> texts;
    for (const PlantEvent& e : heard.events) {
        if (e.kind == EventKind::command) {
            texts.push_back(command_text(*e.command));
        }
    }
    return texts;
}

// The schedule in any order of scheduling: by step, those of one step in the
// order scheduled; cancelling and scheduling anew between steps, after a
// backtrack and from a snapshot's armed commands keep that order.
TEST(PlantRunner, TheScheduleKeepsStepOrderAndTheOrderScheduledWithinAStep) {
    TestLog log;
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    Recorder heard;
    runner.add_listener(&heard);
    // Last step first, the ties of one step apart.
    for (const Command& c :
         {at(320, Action::close, "V5"), at(200, Action::open, "V4"), at(320, Action::open, "V5"),
          at(160, Action::close, "V1"), at(200, Action::close, "V4"), at(160, Action::open, "V1"),
          at(200, Action::set_gt, "V4", 0.3), at(5, Action::open, "P1")}) {
        ASSERT_TRUE(runner.schedule(c).ok());
    }
    const std::vector<Command> scheduled = {
        at(5, Action::open, "P1"),    at(160, Action::close, "V1"),
        at(160, Action::open, "V1"),  at(200, Action::open, "V4"),
        at(200, Action::close, "V4"), at(200, Action::set_gt, "V4", 0.3),
        at(320, Action::close, "V5"), at(320, Action::open, "V5")};
    EXPECT_EQ(runner.pending(), scheduled);
    // The next one due and one of a later step's ties cancelled, then
    // scheduled anew: after the others of its step.
    ASSERT_TRUE(runner.cancel(at(5, Action::open, "P1")));
    ASSERT_TRUE(runner.cancel(at(200, Action::close, "V4")));
    EXPECT_FALSE(runner.cancel(at(200, Action::close, "V4")));
    ASSERT_TRUE(runner.schedule(at(200, Action::close, "V4")).ok());
    ASSERT_TRUE(runner.schedule(at(2, Action::open, "P1")).ok());
    runner.advance(170);
    const std::vector<std::string> to_170 = {"2:open:P1", "160:close:V1", "160:open:V1"};
    EXPECT_EQ(given(heard), to_170);
    const std::vector<Command> after_170 = {
        at(200, Action::open, "V4"), at(200, Action::set_gt, "V4", 0.3),
        at(200, Action::close, "V4"), at(320, Action::close, "V5"), at(320, Action::open, "V5")};
    EXPECT_EQ(runner.pending(), after_170);
    const snapshot::PlantState at_170 = runner.capture();
    EXPECT_EQ(at_170.armed, after_170);

    runner.advance(230);
    std::vector<std::string> all = to_170;
    for (const char* text :
         {"200:open:V4", "200:gt:V4:0.3", "200:close:V4", "320:close:V5", "320:open:V5"}) {
        all.push_back(text);
    }
    EXPECT_EQ(given(heard), all);
    EXPECT_TRUE(runner.pending().empty());
    const std::string first_run = snapshot::to_text(runner.capture());

    // Back to step 150: those after it are due again, in their order, and
    // one scheduled now before them comes first.
    runner.backtrack_to(0);
    ASSERT_EQ(runner.step(), 150u);
    EXPECT_EQ(runner.pending().size(), 7u);
    ASSERT_TRUE(runner.schedule(at(151, Action::close, "V3")).ok());
    ASSERT_TRUE(runner.cancel(at(151, Action::close, "V3")));
    heard.events.clear();
    runner.advance(250);
    EXPECT_EQ(snapshot::to_text(runner.capture()), first_run);
    EXPECT_EQ(given(heard), std::vector<std::string>(all.begin() + 1, all.end()));

    // A snapshot's armed commands are the schedule, in their order.
    runner.clear_schedule();
    EXPECT_TRUE(runner.pending().empty());
    runner.restore(at_170);
    EXPECT_EQ(runner.pending(), after_170);
    runner.remove_listener(&heard);
}

TEST(PlantRunner, ResetAndANewRunForgetTheScheduleAndTheHistory) {
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    const std::string start = snapshot::to_text(runner.capture());
    ASSERT_TRUE(runner.schedule(at(0, Action::open, "P1")).ok());
    ASSERT_TRUE(runner.schedule(at(500, Action::close, "P1")).ok());
    runner.advance(310);
    const snapshot::PlantState at_310 = runner.capture();

    runner.reset();
    EXPECT_EQ(snapshot::to_text(runner.capture()), start);
    EXPECT_TRUE(runner.pending().empty());
    EXPECT_EQ(runner.history().size(), 1u);
    EXPECT_TRUE(runner.backtrack_points().empty());

    // A new run's schedule is the one its state was captured with.
    ASSERT_TRUE(runner.schedule(at(400, Action::close, "P1")).ok());
    runner.restore(at_310);
    EXPECT_EQ(runner.step(), 310u);
    EXPECT_EQ(runner.pending(), (std::vector<Command>{at(500, Action::close, "P1")}));
    EXPECT_EQ(runner.history().size(), 1u);
    EXPECT_EQ(runner.history().step_at(0), 310u);
}

TEST(PlantRunner, KeepsTheLastTwentyBacktrackPointsAndAnHourOfHistory) {
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    runner.advance(PlantHistory::kHourOfSteps + 99);
    const auto& points = runner.backtrack_points();
    ASSERT_EQ(points.size(), PlantRunner::kBacktrackCount);
    EXPECT_EQ(points.back().step, runner.step() / 150 * 150);
    EXPECT_EQ(points.front().step, points.back().step - 19 * 150);
    EXPECT_EQ(runner.history().size(), PlantHistory::kHourOfSteps);
    EXPECT_EQ(runner.history().step_at(0), 100u);

    NullGraphics bare;
    PlantRunner headless(bare, {.keep_history = false, .keep_backtrack = false});
    headless.advance(400);
    EXPECT_TRUE(headless.backtrack_points().empty());
    EXPECT_TRUE(headless.history().empty());
}

}  // namespace
