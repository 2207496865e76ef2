// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The alarm history through a real runner: the rate, the busiest 10
// minutes and the floods from raisings at chosen steps; the waits with and
// without acknowledgement, "ack:all" and shelving; what a backtrack, a reset
// and a snapshot leave of it.
//
// The alarms watch valves' commands (V1.set_vpos below 0.5 and the like,
// no on-delay), so that a close command given after step R - 1 raises an
// alarm at step R, and an open command after R lets it return at R + 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Graphics.h"
#include "runner/AlarmHistory.h"
#include "runner/PlantRunner.h"
#include "tests/RunnerHelpers.h"

namespace {

// An alarm raised while `valve` is commanded closed.
AlarmDefinition shut(const std::string& valve) {
    AlarmDefinition d;
    d.tag = valve + "-SHUT";
    d.value = valve + ".set_vpos";
    d.side = AlarmSide::low;
    d.limit = 0.5;
    d.message = valve + " commanded closed";
    return d;
}

// The commands that raise `valve`'s alarm at step `step` and let it return
// at the next.
std::vector<std::string> pulse(const std::string& valve, std::uint64_t step) {
    return {std::to_string(step - 1) + ":close:" + valve, std::to_string(step) + ":open:" + valve};
}

// The commands of pulses of V1 at each of `steps`.
std::vector<std::string> pulses(const std::vector<std::uint64_t>& steps) {
    std::vector<std::string> out;
    for (std::uint64_t s : steps) {
        for (std::string& c : pulse("V1", s)) {
            out.push_back(std::move(c));
        }
    }
    return out;
}

// `count` steps from `first` on, `apart` steps apart.
std::vector<std::uint64_t> every(std::uint64_t first, std::uint64_t apart, std::size_t count) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(first + i * apart);
    }
    return out;
}

std::vector<std::uint64_t> joined(std::vector<std::uint64_t> a,
                                  const std::vector<std::uint64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Fixture : testing::Test {
    NullGraphics canvas;
    PlantRunner runner{canvas, {.keep_history = false, .keep_backtrack = true}};
    AlarmHistory history{runner};

    void SetUp() override {
        const Status defined = runner.set_alarms({shut("V1"), shut("V2"), shut("V3")});
        ASSERT_TRUE(defined.ok()) << defined.message();
    }
    // Advances to step `step`.
    void run_to(std::uint64_t step) {
        ASSERT_GE(step, runner.step());
        runner.advance(step - runner.step());
    }
    // Restores the backtrack point of step `step`.
    void back_to(std::uint64_t step) {
        const auto& points = runner.backtrack_points();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].step == step) {
                runner.backtrack_to(i);
                return;
            }
        }
        FAIL() << "no backtrack point at step " << step;
    }
};

using AlarmHistoryFigures = Fixture;

// A wait as "tag raised acknowledged", with "-" for not yet.
std::vector<std::string> waits(const AlarmFigures& f) {
    std::vector<std::string> out;
    for (const AlarmWait& w : f.waits) {
        out.push_back(w.tag + " " + std::to_string(w.raised) + " " +
                      (w.acknowledged ? std::to_string(*w.acknowledged) : "-"));
    }
    return out;
}

struct FigureCase {
    const char* what;
    std::vector<std::uint64_t> raised;  // steps V1's alarm is raised at
    std::uint64_t now;
    std::size_t most;
    std::uint64_t flood;
};

TEST_F(AlarmHistoryFigures, CountRateBusiestTenMinutesAndFloodFollowTheRaisingSteps) {
    const std::vector<FigureCase> cases = {
        {"none", {}, 100, 0, 0},
        {"three", {10, 20, 30}, 1500, 3, 0},
        {"nine within 10 minutes: no flood", every(100, 2, 9), 4000, 9, 0},
        // In flood from the tenth raising (118) until the first leaves the
        // window (100 + 3000): steps 118 to 3099.
        {"ten within 10 minutes: a flood", every(100, 2, 10), 4000, 10, 3099 - 118 + 1},
        {"ten, the flood cut at now", every(100, 2, 10), 1000, 10, 1000 - 118 + 1},
        {"the tenth 2999 steps after the first: a flood of one step",
         joined(every(100, 2, 9), {3099}), 4000, 10, 1},
        {"the tenth 3000 steps after the first: none", joined(every(100, 2, 9), {3100}), 4000, 9,
         0},
        // The second flood, 10018 until the second of its raisings leaves
        // at 10002 + 3000, is the longer.
        {"two floods, the longer counts", joined(every(100, 2, 10), every(10000, 2, 11)), 14000, 11,
         13001 - 10018 + 1},
        {"raisings after now are left out", every(100, 2, 10), 117, 9, 0},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.what);
        PlantRunner r(canvas, {.keep_history = false, .keep_backtrack = false});
        ASSERT_TRUE(r.set_alarms({shut("V1")}).ok());
        AlarmHistory h(r);
        schedule(r, pulses(c.raised));
        r.advance(c.now + 10);
        const AlarmFigures f = h.figures(c.now);
        std::size_t before_now = 0;
        for (std::uint64_t s : c.raised) {
            before_now += s <= c.now ? 1 : 0;
        }
        EXPECT_EQ(f.raised, before_now);
        EXPECT_EQ(f.per_10_minutes,
                  static_cast<double>(before_now) * 3000.0 / static_cast<double>(c.now));
        EXPECT_EQ(f.most_in_10_minutes, c.most);
        EXPECT_EQ(f.longest_flood, c.flood);
        ASSERT_EQ(f.waits.size(), before_now);
        for (std::size_t i = 0; i < before_now; ++i) {
            EXPECT_EQ(f.waits[i].raised, c.raised[i]);
        }
    }
}

TEST_F(AlarmHistoryFigures, ARunWithoutStepsHasNoRate) {
    EXPECT_EQ(history.figures(0).per_10_minutes, 0.0);
    EXPECT_EQ(history.figures(0).raised, 0u);
}

// V1 raised, returned unanswered and raised again is answered by one
// "ack:all" for both; V3 acknowledged by tag is not answered again by it;
// V2 shelved unanswered stays unanswered, its raising after the shelving
// is answered by the next acknowledgement.
TEST_F(AlarmHistoryFigures, WaitsEndAtTheirAcknowledgement) {
    schedule(runner, pulse("V1", 10));
    schedule(runner, {"19:close:V3", "50:ack:V3-SHUT"});
    schedule(runner, pulse("V1", 60));
    schedule(runner, {"100:ack:all", "119:close:V2", "130:shelve:V2-SHUT:10", "140:ack:all",
                      "190:ack:all"});
    run_to(200);
    EXPECT_EQ(waits(history.figures(200)),
              (std::vector<std::string>{"V1-SHUT 10 100", "V3-SHUT 20 50", "V1-SHUT 60 100",
                                        "V2-SHUT 120 -", "V2-SHUT 180 190"}));
    // Before the acknowledgements, they wait still.
    EXPECT_EQ(waits(history.figures(80)),
              (std::vector<std::string>{"V1-SHUT 10 -", "V3-SHUT 20 50", "V1-SHUT 60 -"}));
}

// A backtrack drops the raisings after its point and forgets the
// acknowledgements after it; the scheduled commands run again and the
// figures come out as in a run never taken back.
TEST_F(AlarmHistoryFigures, ABacktrackCutsWhatCameAfterItsPoint) {
    const std::vector<std::string> commands = {"99:close:V1", "159:close:V3", "200:ack:V1-SHUT",
                                               "319:close:V2", "400:ack:all"};
    schedule(runner, commands);
    run_to(500);
    const std::vector<std::string> straight = waits(history.figures(500));
    EXPECT_EQ(straight,
              (std::vector<std::string>{"V1-SHUT 100 200", "V3-SHUT 160 400", "V2-SHUT 320 400"}));

    back_to(300);
    EXPECT_EQ(waits(history.figures(300)),
              (std::vector<std::string>{"V1-SHUT 100 200", "V3-SHUT 160 -"}));
    EXPECT_EQ(history.figures(500).raised, 2u) << "a dropped raising came back";
    run_to(500);
    EXPECT_EQ(waits(history.figures(500)), straight);
}

// Frozen at a backtrack point's step, an acknowledgement given then comes
// after the point was kept: going back to that point forgets it, as the
// alarm's restored state does; one given by a scheduled command before the
// point was kept stays.
TEST_F(AlarmHistoryFigures, ABacktrackForgetsAnAnswerGivenAtItsStepAfterThePointWasKept) {
    schedule(runner, {"99:close:V1", "99:close:V3", "150:ack:V3-SHUT"});
    run_to(150);
    ASSERT_TRUE(runner.give(command("0:ack:V1-SHUT")).ok());
    run_to(200);
    EXPECT_EQ(waits(history.figures(200)),
              (std::vector<std::string>{"V1-SHUT 100 150", "V3-SHUT 100 150"}));
    back_to(150);
    EXPECT_EQ(waits(history.figures(150)),
              (std::vector<std::string>{"V1-SHUT 100 -", "V3-SHUT 100 150"}));
}

// A reset and a snapshot start the history afresh; the rate of a snapshot's
// run counts from its own step.
TEST_F(AlarmHistoryFigures, AResetOrASnapshotStartsAfresh) {
    schedule(runner, pulses({100, 200}));
    run_to(1000);
    const snapshot::PlantState at_1000 = runner.capture();
    ASSERT_EQ(history.figures(1000).raised, 2u);

    runner.reset();
    EXPECT_TRUE(history.figures(0).waits.empty());
    // The reset's run counts from step 0, without the raisings before it.
    schedule(runner, pulse("V3", 300));
    run_to(600);
    EXPECT_EQ(history.figures(600).per_10_minutes, 3000.0 / 600.0);

    runner.restore(at_1000);
    EXPECT_TRUE(history.figures(1000).waits.empty());
    schedule(runner, pulse("V2", 1100));
    run_to(1600);
    const AlarmFigures f = history.figures(1600);
    EXPECT_EQ(waits(f), std::vector<std::string>{"V2-SHUT 1100 -"});
    EXPECT_EQ(f.per_10_minutes, 3000.0 / 600.0);
}

}  // namespace
