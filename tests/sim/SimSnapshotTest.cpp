// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-sim with snapshots: a run saved and loaded goes on exactly as one
// uninterrupted run, and a snapshot that cannot serve is bad input, told on
// stderr in the reader's English words.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/FileRead.h"
#include "model/Snapshot.h"
#include "tests/TestFiles.h"
#include "tests/sim/SimProcess.h"

namespace {

namespace fs = std::filesystem;
using simtest::run_sim;
using simtest::SimResult;

// The lines of the output from the row of `step` on, header dropped.
std::string rows_from(const std::string& out, std::uint64_t step) {
    const std::size_t at = out.find("\n" + std::to_string(step) + ",");
    return at == std::string::npos ? std::string() : out.substr(at + 1);
}

TEST(SimSnapshot, ALoadedRunGoesOnAsOneUninterruptedRun) {
    const TempDir dir;
    const std::string saved = (dir.path() / "at-810.morvika").string();
    const std::string resaved = (dir.path() / "again.morvika").string();

    // Straight through: the pump starts at once, V1 closes at step 810 just
    // after the first backflush started (step 806) and opens again at 830.
    const SimResult straight = run_sim({"--steps", "1200", "--every", "7", "--at", "0:open:P1",
                                        "--at", "810:close:V1", "--at", "830:open:V1"});
    ASSERT_EQ(straight.exit_status, 0) << straight.err;

    // The same in two runs: saved after step 810 and its command, loaded and
    // run on with the later command.
    const SimResult first = run_sim({"--steps", "810", "--every", "7", "--at", "0:open:P1", "--at",
                                     "810:close:V1", "--save", saved});
    ASSERT_EQ(first.exit_status, 0) << first.err;
    const SimResult second = run_sim({"--load", saved, "--steps", "390", "--every", "7", "--at",
                                      "830:open:V1", "--save", resaved});
    ASSERT_EQ(second.exit_status, 0) << second.err;
    EXPECT_EQ(second.err, "");

    // The loaded run starts with the row of step 810, then every 7th step.
    const std::string header = straight.out.substr(0, straight.out.find('\n') + 1);
    EXPECT_TRUE(second.out.starts_with(header + "810,")) << second.out.substr(0, 300);
    EXPECT_EQ(second.out.find("\n811,"), std::string::npos);
    EXPECT_NE(second.out.find("\n812,"), std::string::npos);
    // Every column of every row from there on is the straight run's.
    ASSERT_NE(rows_from(straight.out, 812), "");
    EXPECT_EQ(rows_from(second.out, 812), rows_from(straight.out, 812));

    // Saving the loaded run at its end gives the straight run's state; the
    // snapshot holds the plant time as the step count.
    const SimResult at_end =
        run_sim({"--steps", "1200", "--every", "1200", "--at", "0:open:P1", "--at", "810:close:V1",
                 "--at", "830:open:V1", "--save", (dir.path() / "straight.morvika").string()});
    ASSERT_EQ(at_end.exit_status, 0) << at_end.err;
    EXPECT_EQ(read_file(resaved), read_file(dir.path() / "straight.morvika"));
    EXPECT_NE(read_file(resaved).find("\nstep 1200\n"), std::string::npos);
}

TEST(SimSnapshot, ASnapshotThatCannotServeIsBadInput) {
    const TempDir dir;
    const std::string saved = (dir.path() / "at-100.morvika").string();
    ASSERT_EQ(run_sim({"--steps", "100", "--every", "100", "--save", saved}).exit_status, 0);
    const std::string broken = (dir.path() / "broken.morvika").string();
    std::ofstream(broken) << "morvika-snapshot 1\nstep 5\n";
    const std::string log = (dir.path() / "never.log").string();
    // A named pipe: opening it for reading would wait for a writer.
    NamedPipe pipe(dir.path() / "pipe.morvika");
    // A step no plant reaches: one beyond the bound, a huge one, and the
    // largest 64-bit number, from which the row step used to wrap to 0.
    std::vector<std::string> huge;
    for (const char* step : {"157788000001", "3000000000000000000", "18446744073709551615"}) {
        huge.push_back((dir.path() / ("step-" + std::string(step) + ".morvika")).string());
        std::string text = read_file(saved);
        text.replace(text.find("\nstep 100\n"), 10, "\nstep " + std::string(step) + "\n");
        std::ofstream(huge.back()) << text;
    }

    struct Case {
        std::vector<std::string> args;
        std::string named;  // what the line on stderr must contain
    };
    // Text from the file with an escape sequence, and a NUL in a value.
    const std::string hostile = (dir.path() / "hostile.morvika").string();
    std::ofstream(hostile) << "morvika-snapshot 1\n\x1b]0;owned\x07\x1b[2J 1\n";
    const std::string armed = (dir.path() / "armed.morvika").string();
    std::string armed_text = read_file(saved);
    armed_text.replace(0, armed_text.find('\n'), "morvika-snapshot 2");
    std::ofstream(armed) << armed_text << "armed 900:open:V\x1b[2J1\n";
    const std::string with_nul = (dir.path() / "nul.morvika").string();
    std::ofstream(with_nul) << std::string("morvika-snapshot 1\nstep 1") + '\0' + "2\n";
    const Case cases[] = {
        {{"--load", hostile},
         "given to --load: line 2: unknown field '\\x1b]0;owned\\x07\\x1b[2J'"},
        {{"--load", armed},
         "bad armed command '900:open:V\\x1b[2J1': unknown component 'V\\x1b[2J1'"},
        {{"--load", with_nul}, "line 2: step '1\\x002' is not a whole number\n"},
        {{"--load", saved, "--at", "99:open:V1"},
         "the command at step 99 given to --at comes before the snapshot's step 100"},
        {{"--load", saved, "--steps", "18446744073709551600"},
         "--steps 18446744073709551600 from step 100 goes past the last step a plant can reach "
         "(157788000000, a thousand years of plant time)"},
        {{"--steps", "157788000001"}, "goes past the last step a plant can reach"},
        {{"--load", pipe.string()},
         "given to --load: not a regular file (a device, pipe or socket)"},
        {{"--load", "/dev/zero"}, "not a regular file"},
        {{"--load", huge[0]},
         "line 2: step 157788000001 is beyond the last step a plant can reach (157788000000, a "
         "thousand years of plant time)"},
        {{"--load", huge[1]}, "is beyond the last step"},
        {{"--load", huge[2]}, "is beyond the last step"},
        {{"--load", broken},
         "cannot load the snapshot '" + broken + "' given to --load: field 'N1.tryck' is missing"},
        {{"--load", dir.path().string()}, "Is a directory"},
        {{"--load", (dir.path() / "none").string()}, "No such file or directory"},
        {{"--load"}, "--load"},
        {{"--save"}, "--save"},
    };
    simtest::Launch briefly;
    briefly.timeout = std::chrono::seconds(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"--log", log};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const SimResult result = run_sim(args, briefly);
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
        EXPECT_FALSE(fs::exists(log));
    }

    EXPECT_FALSE(pipe.done()) << "morvika-sim blocked on a named pipe";

    // A command at the snapshot's own step is given, after its row.
    const SimResult at_start = run_sim({"--load", saved, "--steps", "3", "--at", "100:open:P1"});
    EXPECT_EQ(at_start.exit_status, 0) << at_start.err;

    // A snapshot that cannot be written fails the run, and leaves nothing.
    const SimResult unwritable =
        run_sim({"--steps", "5", "--save", (dir.path() / "no" / "x.morvika").string()});
    EXPECT_EQ(unwritable.exit_status, 1);
    EXPECT_NE(unwritable.err.find("cannot save the snapshot"), std::string::npos);
    EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos);
}

// Every failure of the snapshot reader, each code once, reaches stderr as
// the whole line the simulator has always written for it, byte for byte.
TEST(SimSnapshot, EveryReasonIsWordedOnStderrInItsEnglishLine) {
    const TempDir dir;
    const std::string saved = (dir.path() / "at-100.morvika").string();
    ASSERT_EQ(run_sim({"--steps", "100", "--every", "100", "--save", saved}).exit_status, 0);
    const std::string good = read_file(saved);
    const std::string body = good.substr(good.find('\n'));
    const std::string v3 = "morvika-snapshot 3" + body;
    // The number of the line a further line would have.
    const std::string after = std::to_string(std::count(good.begin(), good.end(), '\n') + 1) + ": ";
    const auto line_of = [&](const std::string& field) {
        const std::size_t at = good.find("\n" + field + " ");
        return std::to_string(std::count(good.begin(), good.begin() + static_cast<long>(at), '\n') +
                              2) +
               ": ";
    };
    const auto with = [&](const std::string& field, const std::string& line) {
        std::string text = good;
        const std::size_t start = text.find("\n" + field + " ") + 1;
        return text.replace(start, text.find('\n', start) - start, line);
    };
    struct Case {
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"", "the file is empty"},
        {"morvika-snapshot 1\rstep 5\r",
         "the lines end in CR only (old Mac style); a snapshot's lines end in LF or CR LF"},
        {"morvika-snapshot 1\nstep 5", "the last line has no line end: the file is cut short"},
        {"step 5\n",
         "not a Morvika snapshot: the first line is not 'morvika-snapshot 1' or 'morvika-snapshot "
         "3'"},
        {"morvika-snapshot 4\n",
         "unknown snapshot version '4'; this program reads versions 1 to 3"},
        {with("V1.vpos", "V1.vpos"),
         "line " + line_of("V1.vpos") +
             "expected a field name, a blank and a value, not 'V1.vpos'"},
        {v3 + "alarm F1-DIRTY active\n",
         "line " + after +
             "expected 'alarm TAG STATE HELD SINCE SHELVED_UNTIL', not 'F1-DIRTY active'"},
        {v3 + "alarm bad/tag active 0 0 0\n", "line " + after + "bad alarm tag 'bad/tag'"},
        {v3 + "alarm F1-DIRTY loud 0 0 0\n",
         "line " + after +
             "unknown alarm state 'loud', expected normal, active, acknowledged or returned"},
        {v3 + "alarm F1-DIRTY active x 0 0\n",
         "line " + after +
             "bad alarm counts 'active x 0 0', expected the state and three whole numbers"},
        {v3 + "alarm F1-DIRTY normal 0 0 0\nalarm F1-DIRTY normal 0 0 0\n",
         "line " + std::to_string(std::stoi(after) + 1) + ": the alarm 'F1-DIRTY' is given twice"},
        {v3 + "fault V2\n",
         "line " + after + "expected 'fault TARGET KIND' or 'fault TARGET KIND VALUE', not 'V2'"},
        {v3 + "fault V2 melted\n", "line " + after + "unknown malfunction 'melted'"},
        {v3 + "fault V2 leak\n", "line " + after + "leak needs a value"},
        {v3 + "fault V2 stuck 1\n", "line " + after + "stuck takes no value"},
        {v3 + "fault V2 leak x\n", "line " + after + "the value 'x' is not a finite number"},
        {v3 + "fault V2 leak 2\n", "line " + after + "leak 2 is out of range: 0 < X <= 1"},
        {v3 + "fault P1 stuck\n", "line " + after + "P1 takes trip or worn, not stuck"},
        {v3 + "fault V2 stuck\nfault V2 stuck\n",
         "line " + std::to_string(std::stoi(after) + 1) +
             ": the malfunction stuck of 'V2' is given twice"},
        {v3 + "armed 900:open:V9\n",
         "line " + after +
             "bad armed command '900:open:V9': unknown component 'V9', expected V1 to V5 or P1"},
        {with("V1.vpos", "V9.vpos 1"), "line " + line_of("V1.vpos") + "unknown field 'V9.vpos'"},
        {good + "V2.gt 0.5\n", "line " + after + "field 'V2.gt' is given twice"},
        {with("step", "step x"), "line 2: step 'x' is not a whole number"},
        {with("step", "step 157788000001"),
         "line 2: step 157788000001 is beyond the last step a plant can reach (157788000000, a "
         "thousand years of plant time)"},
        {with("F1.autorens", "F1.autorens 2"),
         "line " + line_of("F1.autorens") + "F1.autorens must be 0 or 1, not '2'"},
        {with("V1.vpos", "V1.vpos 0,5"),
         "line " + line_of("V1.vpos") + "V1.vpos '0,5' is not a number"},
        {with("V1.vpos", "V1.vpos nan"),
         "line " + line_of("V1.vpos") + "V1.vpos 'nan' is not a finite number"},
        {with("V1.vpos", "V1.vpos 7"),
         "line " + line_of("V1.vpos") + "V1.vpos 7 is out of range [0, 1]"},
        {with("N4.k_tal", "N4.k_tal 0"),
         "line " + line_of("N4.k_tal") + "N4.k_tal 0 is out of range [0.0001, 8000]"},
        {with("F1.bytt", "# none"), "field 'F1.bytt' is missing"},
        {with("N1.tryck", "N1.tryck 3"),
         "N1.tryck 3 is not the pressure of this fixed node, which the plant holds at 2"},
        {v3 + "armed 50:open:V1\n",
         "line " + after + "the armed command at step 50 is not after the snapshot's step 100"},
        {v3 + "alarm F1-DIRTY active 0 200 0\n",
         "the alarm 'F1-DIRTY' has a state its steps cannot give at the snapshot's step 100"},
        {std::string(70000, '#'), "too large for a snapshot (over 64 KiB)"},
    };
    std::set<const ProblemCode*> told;
    const std::string file = (dir.path() / "bad.morvika").string();
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        const SimResult result = run_sim({"--load", file, "--steps", "1"});
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.err, "morvika-sim: cannot load the snapshot '" + file +
                                  "' given to --load: " + c.reason + "\n");
        const auto loaded = snapshot::load_file(file);
        ASSERT_FALSE(loaded.ok()) << c.reason;
        ASSERT_NE(loaded.status().typed(), nullptr) << c.reason;
        told.insert(loaded.status().typed()->code);
    }
    // Every code but the one no field of today's table can give: a value
    // below a range without upper end.
    for (const ProblemCode* code : snapshot::problem_codes()) {
        if (code != &snapshot::problems::kBelow) {
            EXPECT_TRUE(told.contains(code)) << code->pattern;
        }
    }
    EXPECT_TRUE(told.contains(&kFileTooLarge));

    // The system's reasons, and a file that is no regular file.
    for (const auto& [path, reason] : std::vector<std::pair<std::string, std::string>>{
             {dir.path().string(), "Is a directory"},
             {(dir.path() / "none").string(), "No such file or directory"},
             {"/dev/null", "not a regular file (a device, pipe or socket)"}}) {
        const SimResult result = run_sim({"--load", path, "--steps", "1"});
        EXPECT_EQ(result.err, "morvika-sim: cannot load the snapshot '" + path +
                                  "' given to --load: " + reason + "\n");
    }
    const SimResult device = run_sim({"--steps", "1", "--save", "/dev/null"});
    EXPECT_EQ(device.err,
              "morvika-sim: cannot save the snapshot '/dev/null' given to --save: not a regular "
              "file (a device, pipe or socket); not replaced\n");
}

// The last step a plant can reach is a step like any other: a snapshot ten
// steps before it runs to it and is saved there, that one loads and prints
// its row, and no run goes beyond it.
TEST(SimSnapshot, TheLastStepAPlantCanReachLoadsRunsAndEnds) {
    const TempDir dir;
    const std::string start = (dir.path() / "start.morvika").string();
    const std::string last = (dir.path() / "last.morvika").string();
    ASSERT_EQ(run_sim({"--steps", "100", "--at", "0:open:P1", "--save", start}).exit_status, 0);
    std::string text = read_file(start);
    text.replace(text.find("\nstep 100\n"), 10, "\nstep 157787999990\n");
    std::ofstream(start) << text;

    simtest::Launch briefly;
    briefly.timeout = std::chrono::seconds(20);
    const SimResult to_last = run_sim({"--load", start, "--steps", "10", "--every", "5", "--at",
                                       "157787999995:close:V1", "--save", last},
                                      briefly);
    ASSERT_EQ(to_last.exit_status, 0) << to_last.err;
    const simtest::Csv csv = simtest::parse_csv(to_last.out);
    ASSERT_EQ(csv.rows.size(), 3u);
    EXPECT_EQ(csv.rows[0][0], "157787999990");
    EXPECT_EQ(csv.rows[1][0], "157787999995");
    EXPECT_EQ(csv.rows[2][0], "157788000000");
    EXPECT_NE(read_file(last).find("\nstep 157788000000\n"), std::string::npos);

    const SimResult at_last = run_sim({"--load", last, "--steps", "0"}, briefly);
    EXPECT_EQ(at_last.exit_status, 0) << at_last.err;
    EXPECT_NE(at_last.out.find("\n157788000000,"), std::string::npos);
    const SimResult beyond = run_sim({"--load", last, "--steps", "1"}, briefly);
    EXPECT_EQ(beyond.exit_status, 2);
    EXPECT_NE(beyond.err.find("goes past the last step a plant can reach"), std::string::npos)
        << beyond.err;
}

}  // namespace
