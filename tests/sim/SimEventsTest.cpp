// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-sim's malfunctions and its event list: --at takes fail and repair,
// bad ones are bad input, and --events lists every event as UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TestFiles.h"
#include "tests/sim/SimProcess.h"

namespace {

using simtest::run_sim;

TEST(SimEvents, ListsCommandsBackflushesMalfunctionsAndRepairsInOrder) {
    TempDir dir;
    const std::string events = (dir.path() / "events.csv").string();
    // With --every equal to --steps the plant's rows are sparse, yet the events of steps 100 and
    // 400 must still be listed: the event list does not follow the row interval.
    const auto result = run_sim({"--steps", "1200", "--every", "1200", "--at", "0:open:P1", "--at",
                                 "100:fail:V2:leak:0.25", "--at", "100:gt:V3:0.3", "--at",
                                 "400:repair:all", "--events", events});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = simtest::split(read_file(events), "\n");
    ASSERT_EQ(lines.size(), 11u) << read_file(events);
    EXPECT_EQ(lines[0], "step,kind,target,text");
    EXPECT_EQ(lines[1], "0,command,P1,P1 started");
    EXPECT_EQ(lines[2], "100,malfunction,V2,Malfunction: V2 leak 0.25");
    // Both commands of step 100 keep the order of their --at options, so the malfunction stands
    // before the travel time.
    EXPECT_EQ(lines[3], "100,command,V3,V3 travel time set to 0.3");
    EXPECT_EQ(lines[4], "400,repair,all,Repaired: every malfunction");
    // The steps of the backflush lines are left open; only the kind and a valve as target are
    // required, and V4 opening must come first.
    for (std::size_t i = 5; i < 11; ++i) {
        EXPECT_NE(lines[i].find(",backflush,V"), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(lines[5].ends_with(",backflush,V4,Backflush: V4 opened")) << lines[5];
}

TEST(SimEvents, AFaultChangesTheRunAndBadOnesAreRefused) {
    // The two runs differ only in the fault given at step 0, so any difference in the row of step
    // 600 comes from it.
    const auto normal = run_sim({"--steps", "600", "--every", "600", "--at", "0:open:P1"});
    const auto worn = run_sim(
        {"--steps", "600", "--every", "600", "--at", "0:open:P1", "--at", "0:fail:P1:worn:0.5"});
    ASSERT_EQ(normal.exit_status, 0);
    ASSERT_EQ(worn.exit_status, 0);
    const simtest::Csv a = simtest::parse_csv(normal.out);
    const simtest::Csv b = simtest::parse_csv(worn.out);
    // A worn pump moves less water and lifts the pressure after it less.
    EXPECT_LT(b.number(600, "P1.flode"), a.number(600, "P1.flode") - 0.5);
    EXPECT_LT(b.number(600, "N3.tryck"), a.number(600, "N3.tryck") - 1.0);

    struct Case {
        const char* at;
        const char* message;
    };
    // Each case breaks one rule: a kind the pump does not take, a value above the upper bound of
    // 1, a component that does not exist, and a name that is a snapshot field but no target.
    for (const Case& c : {Case{"5:fail:P1:stuck", "P1 takes trip or worn, not stuck"},
                          Case{"5:fail:V1:leak:2", "leak 2 is out of range: 0 < X <= 1"},
                          Case{"5:repair:N9", "unknown target 'N9'"},
                          Case{"5:fail:F1.autorens:bias:1", "unknown target 'F1.autorens'"}}) {
        const auto refused = run_sim({"--steps", "10", "--at", c.at});
        EXPECT_EQ(refused.exit_status, 2) << c.at;
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        // Empty output shows that the refusal comes before even the CSV header is printed.
        EXPECT_TRUE(refused.out.empty());
    }
}

TEST(SimEvents, AnEventListThatCannotBeWrittenIsReported) {
    // On Linux /dev/full opens normally but fails each write for lack of space, so this reaches
    // the write error, with status 1. The missing folder below fails at creation instead, with
    // status 2.
    const auto full = run_sim({"--steps", "10", "--at", "0:open:P1", "--events", "/dev/full"});
    EXPECT_EQ(full.exit_status, 1);
    EXPECT_NE(full.err.find("writing the event list '/dev/full' failed"), std::string::npos)
        << full.err;
    TempDir dir;
    const auto missing =
        run_sim({"--steps", "10", "--events", (dir.path() / "no" / "such" / "dir.csv").string()});
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_NE(missing.err.find("cannot create the event list"), std::string::npos) << missing.err;
}

}  // namespace
