// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-sim against outputs kept from before the plant ran through its
// runner: the same arguments give the same CSV, snapshot and log bytes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "TestFiles.h"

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

}  // namespace
