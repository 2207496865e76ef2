// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Malfunctions through the runner: for each kind the property that defines
// it, and that they travel exactly through snapshots and backtracks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/Graphics.h"
#include "model/Snapshot.h"
#include "model/Texter.h"
#include "model/Tvaport.h"
#include "runner/PlantRunner.h"
#include "tests/RunnerHelpers.h"
#include "tests/TestLog.h"
#include "tests/model/RecordingSurface.h"

namespace {

// The step of the first backflush, or 0 if none came within `steps`.
std::uint64_t first_backflush(PlantRunner& runner, std::uint64_t steps) {
    // The plant moves one step at a time because the flag is read between steps; a longer advance
    // could run past a backflush. The result is the runner's own step number, not the count of
    // steps taken here, so a caller that starts at step 100 has to subtract 100.
    for (std::uint64_t i = 0; i < steps; ++i) {
        runner.advance(1);
        if (flag(runner.circuit(), "F1.autorens")) {
            return runner.step();
        }
    }
    // Zero is free to mean "none", since a step is taken before the flag is first read.
    return 0;
}

// Each test gets a fresh object of this type. The log and the canvas are members, so they outlive
// the runners built in a test's body.
struct Fixture : testing::Test {
    TestLog log;
    NullGraphics canvas;
};

using Malfunctions = Fixture;

// The close at 151 comes after the open at 150, so it is the command the repaired valve has to
// follow. Following the first one instead, or none, would leave the stem away from 0.
TEST_F(Malfunctions, AStuckValveIgnoresCommandsUntilRepairedThenFollowsTheLast) {
    PlantRunner runner(canvas, {}, log.sink());
    schedule(runner, {"0:open:P1", "100:fail:V3:stuck", "101:close:V3", "150:open:V3",
                      "151:close:V3", "300:repair:V3:stuck"});
    // The stem's position is read at step 100, when the valve sticks. The 200 steps below are 101
    // to 300, up to the repair but not past it, so the position must stay equal to the bit.
    runner.advance(100);
    const double stuck_at = value(runner, "V3.vpos");
    for (int i = 0; i < 200; ++i) {
        runner.advance(1);
        ASSERT_EQ(value(runner, "V3.vpos"), stuck_at) << runner.step();
    }
    // Commands were given and remembered, and logged as always.
    EXPECT_EQ(value(runner, "V3.set_vpos"), 0.0);
    // The log holds the letter as the single Latin-1 byte E4, hence the escape. The n after it is
    // not a hex digit and so ends the escape.
    EXPECT_NE(log.content().find("Ventil V3 st\xe4ngd"), std::string::npos);
    runner.advance(20);
    EXPECT_EQ(value(runner, "V3.vpos"), 0.0);
}

// Two runners go in lockstep and are compared after every step with exact equality, so the first
// step where the two plants part is the one reported.
TEST_F(Malfunctions, ALeakingClosedValvePassesWhatOpeningXWould) {
    // A: V1 closed and leaking at 0.3. B: V1 held at opening 0.3. The plant
    // must be the same to the bit, the valve's stem apart.
    PlantRunner leaking(canvas, {});
    // The state is edited in a capture and put back with restore, find_value giving the place of a
    // value by its name. Position and commanded position are set together: with the first alone
    // the valve would travel towards the old command.
    snapshot::PlantState closed = leaking.capture();
    closed.values[find_value("V1.vpos").value()] = 0.0;
    closed.values[find_value("V1.set_vpos").value()] = 0.0;
    leaking.restore(closed);
    schedule(leaking, {"0:open:P1", "0:fail:V1:leak:0.3"});
    NullGraphics other;
    PlantRunner held(other, {});
    snapshot::PlantState state = held.capture();
    state.values[find_value("V1.vpos").value()] = 0.3;
    state.values[find_value("V1.set_vpos").value()] = 0.3;
    held.restore(state);
    schedule(held, {"0:open:P1"});
    for (int i = 0; i < 600; ++i) {
        leaking.advance(1);
        held.advance(1);
        ASSERT_EQ(value(leaking, "V1.flode"), value(held, "V1.flode")) << i;
        ASSERT_EQ(value(leaking, "N2.tryck"), value(held, "N2.tryck")) << i;
    }
    EXPECT_EQ(value(leaking, "V1.vpos"), 0.0);  // its label shows the stem
    // Equal flows would also be found if both were zero; this shows that the leak really passes
    // water.
    EXPECT_GT(value(leaking, "V1.flode"), 1.0);
}

TEST_F(Malfunctions, ASlowValveTravelsKTimesSlower) {
    PlantRunner runner(canvas, {});
    // Both commands act before the first step, so the whole travel from 1 to 0 is made at the
    // slower rate.
    schedule(runner, {"0:fail:V2:slow:4", "0:close:V2"});
    // gt 0.5 closes in 10 steps of 0.2 s; four times slower takes 40.
    runner.advance(39);
    EXPECT_GT(value(runner, "V2.vpos"), 0.0);
    // A step moves the stem 0.5 / 4 * 0.2 = 0.025, so after 39 steps 1 - 0.975 = 0.025 is left,
    // and the 40th closes it. The tolerance allows for rounding summed over the steps.
    EXPECT_NEAR(value(runner, "V2.vpos"), 1.0 - 39 * 0.5 / 4 * 0.2, 1e-12);
    runner.advance(1);
    EXPECT_EQ(value(runner, "V2.vpos"), 0.0);
}

TEST_F(Malfunctions, ATrippedPumpRunsDownStaysDownAndNeedsAStartAfterRepair) {
    PlantRunner runner(canvas, {}, log.sink());
    schedule(runner, {"0:open:P1", "200:fail:P1:trip", "300:open:P1", "400:repair:P1"});
    // This stops one step short of the trip, so the copy of the log holds what was written before
    // it.
    runner.advance(199);
    const std::string log_before = log.content();
    // Now at step 299: the pump has had 99 steps to run down, and the start at 300 has not been
    // given, so the log must still be the same.
    runner.advance(100);
    EXPECT_EQ(value(runner, "P1.speed"), 0.0);
    // The trip writes no line; the start during it does, and does nothing.
    EXPECT_EQ(log.content(), log_before);
    // On to step 400, which gives the start at 300 a hundred steps in which it could have turned
    // the pump.
    runner.advance(101);
    EXPECT_EQ(value(runner, "P1.speed"), 0.0);
    // The search begins where the earlier log ended; otherwise the line from the start at step 0
    // could satisfy it.
    EXPECT_NE(log.content().find("Pumpen P1 startad", log_before.size()), std::string::npos);
    runner.advance(50);
    EXPECT_EQ(value(runner, "P1.speed"), 0.0);  // repaired, not started
    // The runner is at step 450 here: give acts on the plant at once, although the command is
    // written for step 0.
    ASSERT_TRUE(runner.give(command("0:open:P1")).ok());
    runner.advance(11);
    EXPECT_EQ(value(runner, "P1.speed"), 1.0);
}

TEST_F(Malfunctions, FouledElementsPassKOfTheirFlowAtTheSamePressures) {
    // From one state, a step with and without the fault: the pressures the
    // flows are computed from are the same.
    struct Case {
        const char* fail;
        const char* flow;
        double k;
    };
    // The factors 0.5 and 0.25 are powers of two, so multiplying by them does not round and the
    // flows can be compared exactly. A factor such as 0.3 could differ in the last bit, depending
    // on where in the calculation it is applied.
    for (const Case& c : {Case{"fail:P1:worn:0.5", "P1.flode", 0.5},
                          Case{"fail:VX1:fouling:0.25", "VX1.flode", 0.25}}) {
        PlantRunner normal(canvas, {});
        schedule(normal, {"0:open:P1"});
        normal.advance(300);
        NullGraphics other;
        PlantRunner faulty(other, {});
        // The faulty plant takes over the state at step 300, and the two are then compared after a
        // single step. Over more steps the changed flow would alter the pressures, and the plain
        // ratio would no longer hold.
        faulty.restore(normal.capture());
        ASSERT_TRUE(faulty.give(command(std::string("300:") + c.fail)).ok());
        normal.advance(1);
        faulty.advance(1);
        EXPECT_EQ(value(faulty, c.flow), value(normal, c.flow) * c.k) << c.fail;
        EXPECT_GT(value(normal, c.flow), 1.0) << c.fail;
    }
    // A fouled heat exchanger makes the pump push harder: N3 rises.
    PlantRunner normal(canvas, {});
    // Here the fault acts from step 0 over 300 steps, so that its effect on the pressures has time
    // to build up, which the single step above leaves out.
    NullGraphics other;
    PlantRunner fouled(other, {});
    schedule(normal, {"0:open:P1"});
    schedule(fouled, {"0:open:P1", "0:fail:VX1:fouling:0.25"});
    normal.advance(300);
    fouled.advance(300);
    EXPECT_GT(value(fouled, "N3.tryck"), value(normal, "N3.tryck") + 1.0);
}

TEST_F(Malfunctions, FastFoulingBringsTheBackflushKTimesSooner) {
    // From the same settled plant, with the filter still clean.
    PlantRunner normal(canvas, {});
    schedule(normal, {"0:open:P1"});
    normal.advance(100);
    NullGraphics other;
    PlantRunner fast(other, {});
    fast.restore(normal.capture());
    ASSERT_TRUE(fast.give(command("100:fail:F1:fouling:3")).ok());
    const std::uint64_t usual = first_backflush(normal, 5000);
    const std::uint64_t sooner = first_backflush(fast, 5000);
    // A run without a backflush gives 0, and 0 - 100 on unsigned numbers wraps round to a huge
    // value, so both must be checked before the ratio is formed.
    ASSERT_GT(usual, 0u);
    ASSERT_GT(sooner, 0u);
    // Both runs share their first 100 steps, so these are taken off. With backflushes at, say,
    // 1000 and 400 the ratio is 900 / 300 = 3, while 1000 / 400 = 2.5 would fall outside the
    // limits.
    const double ratio = static_cast<double>(usual - 100) / static_cast<double>(sooner - 100);
    EXPECT_GT(ratio, 2.7) << usual << " " << sooner;
    EXPECT_LT(ratio, 3.3) << usual << " " << sooner;
}

TEST_F(Malfunctions, WithoutItsBackflushTheFilterIsCleanedOnlyByHand) {
    PlantRunner runner(canvas, {});
    schedule(runner, {"0:open:P1", "0:fail:F1:nobackflush"});
    // Past the point where it would backflush, and none starts.
    while (value(runner, "F1.vpos") > 0.15 && runner.step() < 5000) {
        runner.advance(1);
        ASSERT_FALSE(flag(runner.circuit(), "F1.autorens")) << runner.step();
    }
    // The loop also ends at step 5000; this tells a filter that really clogged from one that
    // merely ran out of steps.
    EXPECT_LT(value(runner, "F1.vpos"), 0.2);
    // The warning still blinks.
    const double blink = value(runner, "F1.bytt");
    // The flag changes with each step while the warning blinks, so one step is enough to see it,
    // and an even number would bring it back to the same value.
    runner.advance(1);
    EXPECT_NE(value(runner, "F1.bytt"), blink);
    // A backflush by hand: V4 and V5 open, V2 closed; reverse flow cleans.
    const double dirty = value(runner, "F1.vpos");
    // The commands carry the runner's current step, as the loop above may end at a step not known
    // beforehand.
    schedule(runner, {std::to_string(runner.step()) + ":open:V4",
                      std::to_string(runner.step()) + ":open:V5",
                      std::to_string(runner.step()) + ":close:V2"});
    runner.advance(300);
    // The filter stood below 0.2, where 1 is clean, and must gain more than 0.7 from the reverse
    // flow. The check after it shows that no automatic backflush did the work.
    EXPECT_GT(value(runner, "F1.vpos"), dirty + 0.7);
    EXPECT_FALSE(flag(runner.circuit(), "F1.autorens"));
}

TEST_F(Malfunctions, InstrumentFaultsChangeTheLabelOnlyAndRepairRestoresIt) {
    RecordingSurface surface;
    PlantRunner faulty(surface, {});
    NullGraphics other;
    PlantRunner normal(other, {});
    schedule(faulty, {"0:open:P1", "100:fail:N3.tryck:frozen", "100:fail:P1.flode:bias:5"});
    schedule(normal, {"0:open:P1"});
    faulty.advance(100);
    normal.advance(100);
    // The true pressure at the step where the label freezes, which is the reading it must go on
    // showing 200 steps later.
    const double kept = value(faulty, "N3.tryck");
    faulty.advance(200);
    normal.advance(200);
    // The plant keeps its true values.
    for (const PlantValue& v : plant_values()) {
        // Exact equality over the whole table of plant values: a fault that leaked from the label
        // into the calculation would show here.
        ASSERT_EQ(v.get(faulty.circuit()), v.get(normal.circuit())) << v.name;
    }
    // The labels lie: N3 shows the reading it had, P1's flow 5 more.
    surface.calls.clear();
    // Only the faulty plant takes this step. A label is drawn before the step's new values are
    // computed, as NodTest shows for a node, so the normal plant is left at step 300 to give the
    // flow that the label is based on.
    faulty.advance(1, PlantRunner::Labels::each_step);
    std::vector<std::string> texts;
    for (const DrawCall& call : surface.calls) {
        // An old text is wiped by drawing it again in the background colour, so only strings in
        // black count as shown.
        if (call.kind == DrawCall::Kind::String && call.color == Color::Black()) {
            texts.push_back(call.text);
        }
    }
    char n3[32];
    std::snprintf(n3, sizeof n3, "Tryck : %.1f", kept);
    char p1[32];
    std::snprintf(p1, sizeof p1, texter::kFlode, value(normal, "P1.flode") + 5.0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(n3)), texts.end()) << n3;
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(p1)), texts.end())
        << p1 << " among " << testing::PrintToString(texts);
    EXPECT_NE(kept, value(faulty, "N3.tryck"));
}

// A value's label may be frozen and biased at once; repairing one kind ends
// that kind only, whichever is repaired first.
TEST_F(Malfunctions, RepairingOneInstrumentFaultOfAValueLeavesItsOtherKind) {
    struct Case {
        const char* repaired;
        FaultKind left;
    };
    // Both orders are tried, since a repair that cleared the whole target, or just the latest
    // fault, would pass in one of them or fail in both.
    for (const Case& c : {Case{"0:repair:N3.tryck:frozen", FaultKind::bias},
                          Case{"0:repair:N3.tryck:bias", FaultKind::frozen}}) {
        SCOPED_TRACE(c.repaired);
        PlantRunner runner(canvas, {});
        schedule(runner, {"0:open:P1", "0:fail:N3.tryck:frozen", "0:fail:N3.tryck:bias:2"});
        ASSERT_EQ(active_faults(runner.circuit()).size(), 2u);
        ASSERT_TRUE(runner.give(command(c.repaired)).ok());
        const std::vector<Fault> left = active_faults(runner.circuit());
        // This has to stop the test when it fails, because the first element is read next.
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].target, "N3.tryck");
        EXPECT_EQ(left[0].kind, c.left);
    }
}

// Ending a fault undoes exactly what starting it did: every kind started
// and repaired before the pump starts leaves a plant that runs as one that
// never had it, to the bit.
TEST_F(Malfunctions, EachKindStartedAndRepairedLeavesThePlantAsItWas) {
    PlantRunner healthy(canvas, {});
    schedule(healthy, {"0:open:P1"});
    healthy.advance(900);
    struct Case {
        const char* fault;  // TARGET:KIND
        const char* value;  // ":VALUE", or empty
    };
    // Fouling stands twice because it means different things: on F1 a rate, 3 being three times as
    // fast, and on VX1 the share of its flow that still passes.
    const Case cases[] = {
        {"V2:stuck", ""},        {"V2:leak", ":0.5"},     {"V2:slow", ":4"},
        {"P1:trip", ""},         {"P1:worn", ":0.5"},     {"F1:fouling", ":3"},
        {"F1:nobackflush", ""},  {"VX1:fouling", ":0.5"}, {"N3.tryck:frozen", ""},
        {"N3.tryck:bias", ":2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        PlantRunner runner(canvas, {});
        // For V2's leak this gives "0:fail:V2:leak:0.5" and "0:repair:V2:leak": a repair names the
        // kind but takes no value.
        schedule(runner, {std::string("0:fail:") + c.fault + c.value,
                          std::string("0:repair:") + c.fault, "0:open:P1"});
        // No step has been taken yet, so commands for the current step must already have acted
        // when schedule returns.
        EXPECT_TRUE(active_faults(runner.circuit()).empty());
        runner.advance(900);
        EXPECT_EQ(runner.capture().values, healthy.capture().values);
    }
}

TEST_F(Malfunctions, SavedWithFaultsActiveAndArmedALoadedRunGoesOnAsOne) {
    const std::vector<std::string> commands = {"0:open:P1",
                                               "100:fail:V3:slow:3",
                                               "120:close:V3",
                                               "200:fail:P1:worn:0.7",
                                               "250:fail:N5.tryck:frozen",
                                               "700:fail:F1:nobackflush",
                                               "900:repair:all",
                                               "950:fail:V2:leak:0.2"};
    PlantRunner whole(canvas, {});
    schedule(whole, commands);
    whole.advance(1200);

    NullGraphics first_canvas;
    PlantRunner first(first_canvas, {});
    schedule(first, commands);
    // At step 400 the faults of V3, P1 and N5 are active, while the commands for 700, 900 and 950
    // still wait. The snapshot must therefore carry both sorts.
    first.advance(400);
    const std::string saved = snapshot::to_text(first.capture());
    EXPECT_TRUE(saved.starts_with("morvika-snapshot 2\n"));
    EXPECT_NE(saved.find("\nfault V3 slow 3\n"), std::string::npos);
    EXPECT_NE(saved.find("\narmed 700:fail:F1:nobackflush\n"), std::string::npos);
    const auto loaded = snapshot::from_text(saved);
    ASSERT_TRUE(loaded.ok()) << loaded.status().message();
    NullGraphics second_canvas;
    PlantRunner second(second_canvas, {});
    // The commands are not scheduled again for this runner; those after step 400 reach it through
    // the armed lines of the snapshot alone.
    second.restore(*loaded);
    EXPECT_EQ(snapshot::to_text(second.capture()), saved);
    // 400 + 800 = 1200, the step where the unbroken run stopped.
    second.advance(800);
    EXPECT_EQ(snapshot::to_text(second.capture()), snapshot::to_text(whole.capture()));
    EXPECT_EQ(value(second, "V2.vpos"), value(whole, "V2.vpos"));
}

TEST_F(Malfunctions, ABacktrackRestoresTheFaultsOfItsPointAndArmedOnesFireAgain) {
    PlantRunner runner(canvas, {});
    // At step 200 the repair stands before the start, because a start given to a tripped pump does
    // nothing.
    schedule(runner, {"0:open:P1", "100:fail:P1:trip", "200:repair:P1", "200:open:P1",
                      "250:fail:V1:stuck"});
    runner.advance(400);
    const std::string first_time = snapshot::to_text(runner.capture());
    ASSERT_EQ(runner.backtrack_points().size(), 2u);
    runner.backtrack_to(0);  // step 150: the pump tripped, V1 free
    EXPECT_TRUE(runner.circuit().p1->is_tripped());
    EXPECT_FALSE(runner.circuit().v1->is_stuck());
    // From 150 back to 400. The commands at 200 and 250 had already been carried out once, so
    // equal texts require that the backtrack armed them again.
    runner.advance(250);
    EXPECT_EQ(snapshot::to_text(runner.capture()), first_time);
    runner.reset();
    EXPECT_TRUE(active_faults(runner.circuit()).empty());
    EXPECT_TRUE(runner.pending().empty());
}

TEST_F(Malfunctions, AVersionOneSnapshotLoadsWithNoneActive) {
    PlantRunner runner(canvas, {});
    const std::string text = snapshot::to_text(runner.capture());
    ASSERT_TRUE(text.starts_with("morvika-snapshot 1\n"));
    // The fault is started after the text was taken, so that restore has something to clear.
    ASSERT_TRUE(runner.give(command("0:fail:V1:stuck")).ok());
    const auto loaded = snapshot::from_text(text);
    ASSERT_TRUE(loaded.ok());
    runner.restore(*loaded);
    EXPECT_TRUE(active_faults(runner.circuit()).empty());
    // Malfunction lines belong to version 2 only.
    const auto refused = snapshot::from_text(text + "fault V1 stuck\n");
    ASSERT_TRUE(!refused.ok());
    EXPECT_NE(refused.status().message().find("unknown field 'fault'"), std::string::npos);
}

TEST_F(Malfunctions, BadFaultLinesInASnapshotAreRefusedWithTheirLine) {
    PlantRunner runner(canvas, {});
    // One active fault makes this a version 2 text, where fault and armed lines are allowed, and
    // it is also what the line "fault V1 stuck" below repeats.
    ASSERT_TRUE(runner.give(command("0:fail:V1:stuck")).ok());
    const std::string good = snapshot::to_text(runner.capture());
    struct Case {
        const char* line;
        const char* reason;
    };
    for (const Case& c : {
             Case{"fault V9 stuck", "unknown target 'V9'"},
             Case{"fault P1 stuck", "P1 takes trip or worn, not stuck"},
             Case{"fault V2 leak 1.5", "leak 1.5 is out of range: 0 < X <= 1"},
             Case{"fault V2 leak", "leak needs a value"},
             Case{"fault V1 stuck", "the malfunction stuck of 'V1' is given twice"},
             Case{"fault N3.tryck frozen nan", "is not a finite number"},
             Case{"armed 0:fail:P1:trip", "is not after the snapshot's step 0"},
             Case{"armed 10:explode:P1", "bad armed command"},
         }) {
        // One line is added to a text that is otherwise good, so the refusal can be put down to
        // that line.
        const auto result = snapshot::from_text(good + c.line + "\n");
        ASSERT_TRUE(!result.ok()) << c.line;
        const std::string& message = result.status().message();
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_TRUE(message.starts_with("line ")) << message;
    }
}

}  // namespace

namespace {

TEST(MalfunctionsAtTheirMildest, StayActiveAndTravelThroughASnapshot) {
    // Slow 1 and fouling 1 change nothing in the step, yet were started:
    // they are listed, kept and repaired like any other.
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    // A factor of 1 leaves the step's result unchanged, so a list that recognised active faults by
    // a factor other than 1 would miss both of these.
    ASSERT_TRUE(runner.give(*parse_command("0:fail:V2:slow:1")).ok());
    ASSERT_TRUE(runner.give(*parse_command("0:fail:F1:fouling:1")).ok());
    const std::vector<Fault> started = {{"V2", FaultKind::slow, 1.0},
                                        {"F1", FaultKind::fouling, 1.0}};
    // Vectors are compared in order, so V2 must be listed before F1, here and after the snapshot
    // has been read back.
    EXPECT_EQ(active_faults(runner.circuit()), started);
    const Result<snapshot::PlantState> read =
        snapshot::from_text(snapshot::to_text(runner.capture()));
    ASSERT_TRUE(read.ok()) << read.status().message();
    EXPECT_EQ(read->faults, started);
    ASSERT_TRUE(runner.give(*parse_command("0:repair:all")).ok());
    EXPECT_TRUE(active_faults(runner.circuit()).empty());
}

}  // namespace
