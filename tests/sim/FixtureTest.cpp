// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-sim against outputs kept from before the plant ran through its
// runner: the same arguments give the same CSV, snapshot and log bytes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/TestFiles.h"
#include "tests/sim/SimProcess.h"

namespace {

const std::filesystem::path kFixtures = MORVIKA_SIM_FIXTURES;

// The log's lines with their wall-clock stamps blanked, which differ by run.
std::string without_stamps(const std::string& log) {
    static const std::regex kStamp("\\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d:\\d\\d");
    return std::regex_replace(log, kStamp, "mm/dd/yy  HH:MM:SS");
}

struct FixtureRun {
    const char* name;
    std::vector<std::string> args;  // before --log and --save
};

void PrintTo(const FixtureRun& run, std::ostream* os) {
    *os << run.name;
}

class Fixture : public testing::TestWithParam<FixtureRun> {};

TEST_P(Fixture, GivesTheSameBytes) {
    const FixtureRun& run = GetParam();
    TempDir dir;
    const std::string name = run.name;
    std::vector<std::string> args = run.args;
    for (std::string& arg : args) {
        if (arg == "@run1") {
            arg = (kFixtures / "run1.morvika").string();
        }
    }
    args.insert(args.end(), {"--log", (dir.path() / "log").string(), "--save",
                             (dir.path() / "snapshot").string()});
    const simtest::SimResult result = simtest::run_sim(args);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, read_file(kFixtures / (name + ".csv")));
    EXPECT_EQ(read_file(dir.path() / "snapshot"), read_file(kFixtures / (name + ".morvika")));
    EXPECT_EQ(without_stamps(read_file(dir.path() / "log")),
              without_stamps(read_file(kFixtures / (name + ".log"))));
}

INSTANTIATE_TEST_SUITE_P(KeptOutputs, Fixture,
                         testing::Values(
                             // Commands of one step in the order written, a backflush, a stop.
                             FixtureRun{
                                 "run1",
                                 {"--steps", "2500", "--every", "50", "--at", "0:open:P1", "--at",
                                  "500:gt:V3:0.3", "--at", "700:close:V1", "--at", "701:open:V1",
                                  "--at", "2200:gt:P1:0.1", "--at", "2200:close:P1"}},
                             // Going on from the first run's snapshot.
                             FixtureRun{"run2",
                                        {"--load", "@run1", "--steps", "1200", "--every", "100",
                                         "--at", "2500:open:P1", "--at", "3000:close:V4"}}));

// Two hours of plant time with the default alarms, operator commands,
// malfunctions of every kind of target, acknowledgements and shelving: the
// events, as step, kind and target, are those of the same run kept from
// before the alarms were evaluated through compact per-alarm records. Any
// change in how a condition, a deadband, an on-delay, a gate or a valve's
// travel time is judged moves, adds or drops a line.
TEST(KeptEvents, AlarmsOfALongRunAreTheSame) {
    TempDir dir;
    const std::string events = (dir.path() / "events.csv").string();
    std::vector<std::string> args = {"--steps",  "36000",   "--every",  "36000",
                                     "--alarms", "default", "--events", events};
    for (const char* at : {"0:open:P1",
                           "600:gt:V3:0.1",
                           "650:close:V3",
                           "900:open:V3",
                           "1200:fail:V2:stuck",
                           "1300:close:V2",
                           "1500:ack:all",
                           "2000:repair:V2",
                           "2500:fail:V4:slow:5",
                           "2600:close:V4",
                           "3000:open:V4",
                           "3400:fail:V1:leak:0.3",
                           "3500:close:V1",
                           "4500:shelve:V1-PASSING:120",
                           "6000:open:V1",
                           "6100:repair:all",
                           "7000:fail:VX1:fouling:0.5",
                           "9000:ack:VX1-DP",
                           "10000:repair:VX1",
                           "11000:fail:P1:trip",
                           "11300:ack:all",
                           "12000:repair:P1",
                           "12001:open:P1",
                           "13000:fail:F1:nobackflush",
                           "16000:ack:F1-DIRTY",
                           "17000:repair:F1",
                           "18000:fail:F1:fouling:3",
                           "20000:fail:P1:worn:0.3",
                           "21000:shelve:P1-NOFLOW:600",
                           "22000:shelve:P1-NOFLOW:0",
                           "23000:repair:all",
                           "23500:close:V5",
                           "24000:gt:V5:1.0",
                           "24001:open:V5",
                           "25000:fail:V5:slow:3",
                           "25100:gt:V5:0.2",
                           "25101:close:V5",
                           "26000:open:V5",
                           "27000:fail:N3.tryck:frozen",
                           "28000:close:V4",
                           "29000:open:V4",
                           "30000:close:P1",
                           "30500:ack:all",
                           "31000:open:P1",
                           "33000:fail:V3:leak:1",
                           "33100:close:V3",
                           "34000:ack:all",
                           "35000:shelve:F1-DIRTY:10"}) {
        args.insert(args.end(), {"--at", at});
    }
    const simtest::SimResult result = simtest::run_sim(args);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    std::string kept;
    for (const std::string& line : simtest::split(read_file(events), "\n")) {
        if (line.empty()) {
            continue;
        }
        // step,kind,target: the text holds the log's wall-clock stamps.
        const std::size_t text = line.find(',', line.find(',', line.find(',') + 1) + 1);
        kept += line.substr(0, text) + "\n";
    }
    EXPECT_EQ(kept, read_file(kFixtures / "alarms2h.events"));
}

}  // namespace
