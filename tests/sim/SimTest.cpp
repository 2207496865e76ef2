// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-sim as its users meet it: the built executable run with real files
// in temporary directories, its CSV read back, and an in-process circuit
// stepped the same way as the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/Graphics.h"
#include "model/Command.h"
#include "model/Kretslopp.h"
#include "model/Steg.h"
#include "runner/PlantRunner.h"
#include "sim/SimRun.h"
#include "tests/TestFiles.h"
#include "tests/model/ComponentTestAccess.h"
#include "tests/sim/SimProcess.h"

namespace {

namespace fs = std::filesystem;
using simtest::Csv;
using simtest::parse_csv;
using simtest::run_sim;
using simtest::SimResult;

const char* const kHeader =
    "step,N1.tryck,N2.tryck,N3.tryck,N4.tryck,N5.tryck,N6.tryck,N7.tryck,N8.tryck,"
    "V1.vpos,V1.flode,V1.gt,V2.vpos,V2.flode,V2.gt,V3.vpos,V3.flode,V3.gt,"
    "V4.vpos,V4.flode,V4.gt,V5.vpos,V5.flode,V5.gt,"
    "P1.speed,P1.flode,P1.gt,VX1.flode,F1.vpos,F1.flode,F1.autorens";
constexpr std::size_t kColumnCount = 31;

std::vector<std::uint64_t> steps_from_to(std::uint64_t first, std::uint64_t last) {
    std::vector<std::uint64_t> steps(last - first + 1);
    std::iota(steps.begin(), steps.end(), first);
    return steps;
}

// The step of every row, in order.
std::vector<std::uint64_t> row_steps(const Csv& csv) {
    std::vector<std::uint64_t> steps;
    for (const auto& fields : csv.rows) {
        steps.push_back(fields.empty() ? UINT64_MAX : std::stoull(fields[0]));
    }
    return steps;
}

// Runs the simulator and expects a successful run with `err` on stderr:
// nothing, or the warnings about commands that are never given.
Csv run_ok(const std::vector<std::string>& args, const std::string& err = "") {
    const SimResult result = run_sim(args);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, err);
    return parse_csv(result.out);
}

// The warning about a command given to --at after the last step.
std::string never_given(const std::string& command, std::uint64_t steps) {
    return "morvika-sim: warning: the command '" + command +
           "' given to --at comes after the last step (" + std::to_string(steps) +
           ") and is never given\n";
}

// The system's text for an error number, as the messages end with it.
std::string reason(int error) {
    return std::strerror(error);
}

TEST(SimRows, HeaderThenStepZeroEveryKthAndLastStep) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::uint64_t> steps;
    };
    const Case cases[] = {
        {{}, steps_from_to(0, 1000)},
        {{"--steps", "0"}, {0}},
        {{"--steps", "5"}, steps_from_to(0, 5)},
        {{"--steps", "10", "--every", "3"}, {0, 3, 6, 9, 10}},
        {{"--steps", "10", "--every", "5"}, {0, 5, 10}},
        {{"--steps", "7", "--every", "100"}, {0, 7}},
        {{"--every", "250"}, {0, 250, 500, 750, 1000}},
        {{"--steps", "3", "--steps", "4"}, steps_from_to(0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const SimResult result = run_sim(c.args);
        ASSERT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), kHeader);
        const Csv csv = parse_csv(result.out);
        EXPECT_EQ(row_steps(csv), c.steps);
        for (const auto& fields : csv.rows) {
            ASSERT_EQ(fields.size(), kColumnCount) << "row of step " << fields[0];
        }
    }
}

// A command after the last step is still accepted, but never given: each
// such command is named in a warning, in the order written, and the run
// ends as usual.
TEST(SimCommands, ThoseAfterTheLastStepAreNamedInAWarning) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--steps", "5", "--at", "5:close:V1"}, ""},
        {{"--steps", "5", "--at", "6:close:V1"}, never_given("6:close:V1", 5)},
        {{"--at", "9:gt:P1:0.5", "--steps", "0", "--at", "0:open:P1", "--at", "1:close:V2"},
         never_given("9:gt:P1:0.5", 0) + never_given("1:close:V2", 0)},
        {{"--at", "1001:open:V4"}, never_given("1001:open:V4", 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const SimResult result = run_sim(c.args);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), kHeader);
    }
}

// A row shows the state at the end of its step; the commands of step S act
// from step S + 1 on.
// Each failure of a command's reading reaches stderr as the whole line the
// simulator has always written for it, byte for byte; every code of the
// command reader is among them.
TEST(SimCommands, EveryReasonIsWordedOnStderrInItsEnglishLine) {
    struct Case {
        const char* at;
        const char* reason;
    };
    const Case cases[] = {
        {"x", "expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE"},
        {"5:open:V9", "unknown component 'V9', expected V1 to V5 or P1"},
        {"5:gt:V1:2", "bad value '2', expected a number in [0.1, 1.0]"},
        {"5:gt:V1", "expected S:gt:NAME:VALUE"},
        {"5:open:V1:3", "expected S:open:NAME"},
        {"5:repair:all:stuck", "repair:all takes no kind"},
        {"5:repair:Q1",
         "unknown target 'Q1', expected V1 to V5, P1, F1, VX1, a shown value such as N3.tryck, or "
         "all"},
        {"5:fail:V2", "expected S:fail:TARGET:KIND or S:fail:TARGET:KIND:VALUE"},
        {"5:repair:V1:stuck:2", "expected S:repair:TARGET or S:repair:TARGET:KIND"},
        {"5:fail:V2:melt",
         "unknown malfunction 'melt', expected stuck, leak, slow, trip, worn, fouling, "
         "nobackflush, frozen or bias"},
        {"5:fail:V2:leak", "leak needs a value: S:fail:TARGET:leak:VALUE"},
        {"5:fail:V2:stuck:1", "stuck takes no value: S:fail:TARGET:stuck"},
        {"5:fail:V2:leak:x", "bad value 'x', expected a number"},
        {"5:ack:bad/tag", "bad alarm tag 'bad/tag', expected a tag such as F1-DIRTY, or all"},
        {"5:shelve:bad/tag:5", "bad alarm tag 'bad/tag', expected a tag such as F1-DIRTY"},
        {"5:shelve:F1-DIRTY:99999", "bad shelving time, expected seconds from 0 to 28800"},
        {"5:ack:a:b", "expected S:ack:TAG or S:ack:all"},
        {"5:shelve:F1-DIRTY", "expected S:shelve:TAG:SECONDS"},
        {"5:shelve:F1-DIRTY:x", "bad value 'x', expected seconds from 0 to 28800"},
        {"1:7x:open:V1", "bad time '1:7x', expected m:ss or m:ss.s, e.g. 1:30 or 1:30.4"},
        {"-1:open:V1", "bad step '-1', expected a whole number, 0 or more"},
        {"5:jump:V1",
         "unknown action 'jump', expected open, close, gt, fail, repair, ack or shelve"},
        {"5:fail:P1:stuck", "P1 takes trip or worn, not stuck"},
        {"5:fail:V1:fouling:0.5", "V1 takes stuck, leak or slow, not fouling"},
        {"5:fail:V2:leak:2", "leak 2 is out of range: 0 < X <= 1"},
        {"5:fail:X9:stuck",
         "unknown target 'X9', expected V1 to V5, P1, F1, VX1 or a shown value such as N3.tryck"},
    };
    std::set<const ProblemCode*> told;
    for (const Case& c : cases) {
        const SimResult result = run_sim({"--steps", "1", "--at", c.at});
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.err, "morvika-sim: bad command '" + std::string(c.at) +
                                  "' for --at: " + c.reason + "\n");
        const Result<Command> read = parse_command(c.at);
        ASSERT_FALSE(read.ok()) << c.at;
        ASSERT_NE(read.status().typed(), nullptr) << c.at;
        told.insert(read.status().typed()->code);
    }
    for (const ProblemCode* code : command_problem_codes()) {
        EXPECT_TRUE(told.contains(code)) << code->pattern;
    }
}

TEST(SimCommands, GivenAfterTheRowOfTheirStepInTheOrderWritten) {
    struct Expected {
        std::uint64_t step;
        double value;
    };
    struct Case {
        std::vector<std::string> args;
        std::string column;
        std::vector<Expected> values;
        std::string err = "";  // the warnings on stderr
    };
    const Case cases[] = {
        // Ten ramp steps of 0.1 fall just short of 1; the eleventh is clamped.
        {{"--at", "0:open:P1", "--steps", "12"},
         "P1.speed",
         {{0, 0.0},
          {1, 0.1},
          {10, 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1},
          {11, 1.0}}},
        {{"--at", "3:close:V1", "--steps", "5"}, "V1.vpos", {{3, 1.0}, {4, 1.0 - 0.1}}},
        {{"--at", "2:gt:V3:0.3", "--steps", "3"}, "V3.gt", {{2, 0.5}, {3, 0.3}}},
        {{"--at", "0:gt:P1:1.0", "--at", "0:open:P1", "--steps", "2"},
         "P1.speed",
         {{1, 0.2}, {2, 0.2 + 0.2}}},
        {{"--at", "1:open:V4", "--at", "1:close:V4", "--steps", "2"}, "V4.vpos", {{2, 0.0}}},
        {{"--at", "1:close:V4", "--at", "1:open:V4", "--steps", "2"}, "V4.vpos", {{2, 0.1}}},
        {{"--at", "4:open:P1", "--at", "1:open:V5", "--steps", "5"},
         "P1.speed",
         {{4, 0.0}, {5, 0.1}}},
        {{"--at", "6:open:P1", "--steps", "5"},
         "P1.speed",
         {{5, 0.0}},
         never_given("6:open:P1", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Csv csv = run_ok(c.args, c.err);
        for (const Expected& expected : c.values) {
            EXPECT_EQ(csv.number(expected.step, c.column), expected.value)
                << c.column << " at step " << expected.step;
        }
    }
}

struct Column {
    std::string name;
    std::function<double(const Kretslopp&)> value;
};

// Every numeric column by name, read from an in-process circuit.
std::vector<Column> reference_columns() {
    std::vector<Column> columns;
    const std::pair<const char*, NOD * Kretslopp::*> nodes[] = {
        {"N1", &Kretslopp::n1}, {"N2", &Kretslopp::n2}, {"N3", &Kretslopp::n3},
        {"N4", &Kretslopp::n4}, {"N5", &Kretslopp::n5}, {"N6", &Kretslopp::n6},
        {"N7", &Kretslopp::n7}, {"N8", &Kretslopp::n8}};
    for (const auto& [name, node] : nodes) {
        columns.push_back({std::string(name) + ".tryck",
                           [node](const Kretslopp& k) { return (k.*node)->get_tryck(); }});
    }
    const std::pair<const char*, VENTIL * Kretslopp::*> valves[] = {{"V1", &Kretslopp::v1},
                                                                    {"V2", &Kretslopp::v2},
                                                                    {"V3", &Kretslopp::v3},
                                                                    {"V4", &Kretslopp::v4},
                                                                    {"V5", &Kretslopp::v5}};
    for (const auto& [name, valve] : valves) {
        const std::string prefix(name);
        columns.push_back({prefix + ".vpos", [valve](const Kretslopp& k) {
                               return ComponentTestAccess::vpos(*(k.*valve));
                           }});
        columns.push_back({prefix + ".flode", [valve](const Kretslopp& k) {
                               return ComponentTestAccess::flode(*(k.*valve));
                           }});
        columns.push_back(
            {prefix + ".gt", [valve](const Kretslopp& k) { return (k.*valve)->get_gt(); }});
    }
    columns.push_back(
        {"P1.speed", [](const Kretslopp& k) { return ComponentTestAccess::speed(*k.p1); }});
    columns.push_back(
        {"P1.flode", [](const Kretslopp& k) { return ComponentTestAccess::flode(*k.p1); }});
    columns.push_back({"P1.gt", [](const Kretslopp& k) { return k.p1->get_gt(); }});
    columns.push_back(
        {"VX1.flode", [](const Kretslopp& k) { return ComponentTestAccess::flode(*k.vx1); }});
    columns.push_back(
        {"F1.vpos", [](const Kretslopp& k) { return ComponentTestAccess::vpos(*k.f1); }});
    columns.push_back(
        {"F1.flode", [](const Kretslopp& k) { return ComponentTestAccess::flode(*k.f1); }});
    return columns;
}

std::string printf_17g(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// An operator command as written on the command line and as given to the
// in-process circuit.
struct Scripted {
    std::uint64_t step;
    const char* at;
    void (*give)(Kretslopp& k);
};

// Each printed field is the in-process value written as %.17g and reads back
// as that exact double, through a pump start, operator commands and the
// filter's own backflush. The commands fall on printed steps, so a command
// given before its step's row would show.
TEST(SimValues, EqualTheCircuitSteppedInProcess) {
    const Scripted script[] = {
        {0, "0:open:P1", [](Kretslopp& k) { k.p1->open(); }},
        {119, "119:gt:V1:0.3", [](Kretslopp& k) { k.v1->set_gt(0.3); }},
        {147, "147:close:V1", [](Kretslopp& k) { k.v1->close(); }},
        {147, "147:open:V4", [](Kretslopp& k) { k.v4->open(); }},
        {203, "203:open:V1", [](Kretslopp& k) { k.v1->open(); }},
        {259, "259:close:V4", [](Kretslopp& k) { k.v4->close(); }},
    };
    constexpr std::uint64_t kSteps = 1000;
    constexpr std::uint64_t kEvery = 7;
    std::vector<std::string> args = {"--steps", std::to_string(kSteps), "--every",
                                     std::to_string(kEvery)};
    for (const Scripted& command : script) {
        args.insert(args.end(), {"--at", command.at});
    }
    const Csv csv = run_ok(args);
    ASSERT_EQ(csv.columns.size(), kColumnCount);

    NullGraphics canvas;
    Kretslopp k(canvas);
    const std::vector<Column> columns = reference_columns();
    const std::size_t autorens = csv.column("F1.autorens");
    bool saw_backflush = false;
    std::size_t next_row = 0;
    for (std::uint64_t step = 0; step <= kSteps; ++step) {
        if (step > 0) {
            dynamiksteg(k.first, steglangd(kTickIntervalMs));
        }
        if (step % kEvery == 0 || step == kSteps) {
            ASSERT_LT(next_row, csv.rows.size());
            const std::vector<std::string>& fields = csv.rows[next_row++];
            ASSERT_EQ(fields.size(), kColumnCount);
            ASSERT_EQ(fields[0], std::to_string(step));
            for (const Column& column : columns) {
                const std::string& text = fields[csv.column(column.name)];
                EXPECT_EQ(text, printf_17g(column.value(k))) << column.name << " at step " << step;
                EXPECT_EQ(simtest::read_double(text), column.value(k));
            }
            EXPECT_EQ(fields[autorens], ComponentTestAccess::autorens(*k.f1) ? "1" : "0")
                << "step " << step;
            saw_backflush = saw_backflush || ComponentTestAccess::autorens(*k.f1);
        }
        for (const Scripted& command : script) {
            if (command.step == step) {
                command.give(k);
            }
        }
    }
    EXPECT_EQ(next_row, csv.rows.size());
    EXPECT_TRUE(saw_backflush) << "the run should reach a backflush";
}

// With the pump running the filter fouls below 0.2, backflushes and comes
// back above 0.99 on its own.
TEST(SimValues, FilterBackflushStartsAndEndsWithThePumpRunning) {
    const Csv csv = run_ok({"--at", "0:open:P1"});
    const std::size_t autorens = csv.column("F1.autorens");
    std::uint64_t started = 0;
    std::uint64_t ended = 0;
    for (const auto& fields : csv.rows) {
        ASSERT_TRUE(fields[autorens] == "0" || fields[autorens] == "1") << fields[autorens];
        const std::uint64_t step = std::stoull(fields[0]);
        if (started == 0 && fields[autorens] == "1") {
            started = step;
        } else if (started != 0 && ended == 0 && fields[autorens] == "0") {
            ended = step;
        }
    }
    ASSERT_GT(started, 0u) << "no backflush in 1000 steps";
    ASSERT_GT(ended, started) << "the backflush did not end";
    EXPECT_LT(csv.number(started, "F1.vpos"), 0.2);
    EXPECT_GE(csv.number(started - 1, "F1.vpos"), 0.2);
    EXPECT_GT(csv.number(ended, "F1.vpos"), 0.99);
    EXPECT_LT(csv.number(ended - 1, "F1.flode"), 0.0) << "a backflush runs the filter backwards";
}

// A log line: its text before and after the date and time stamp
// "mm/dd/yy  HH:MM:SS".
struct LogLine {
    std::string before;
    std::string after;

    bool matches(const std::string& line) const {
        static constexpr std::string_view kStampShape = "00/00/00  00:00:00";
        if (line.size() != before.size() + kStampShape.size() + after.size() ||
            !line.starts_with(before) || !line.ends_with(after)) {
            return false;
        }
        for (std::size_t i = 0; i < kStampShape.size(); ++i) {
            const char c = line[before.size() + i];
            const bool digit = c >= '0' && c <= '9';
            if (kStampShape[i] == '0' ? !digit : c != kStampShape[i]) {
                return false;
            }
        }
        return true;
    }
};

// Four commands at steps 0 and 1, and the lines they log, in order: the
// pump started, V1 closed, opened and closed again.
std::vector<std::string> with_four_commands(std::vector<std::string> args) {
    args.insert(args.end(), {"--at", "0:open:P1", "--at", "0:close:V1", "--at", "1:open:V1", "--at",
                             "1:close:V1"});
    return args;
}

// True if `bytes` are the first `count` lines of with_four_commands, each
// whole and ended by CR LF, and nothing else.
::testing::AssertionResult holds_four_lines(const std::string& bytes, std::size_t count) {
    const LogLine lines[] = {{"Pumpen P1 startad ", ""},
                             {"Ventil V1 st\xE4ngd ", ""},
                             {"Ventil V1 \xF6ppnad ", ""},
                             {"Ventil V1 st\xE4ngd ", ""}};
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos || !lines[i].matches(bytes.substr(at, end - at))) {
            return ::testing::AssertionFailure() << "line " << i << " is wrong in: " << bytes;
        }
        at = end + 2;
    }
    if (at != bytes.size()) {
        return ::testing::AssertionFailure() << "more than " << count << " lines in: " << bytes;
    }
    return ::testing::AssertionSuccess();
}

TEST(SimLog, RecordsOperatorAndBackflushCommandsWithCrLf) {
    const TempDir dir;
    const fs::path log = dir.path() / "events.log";
    std::ofstream(log) << "left over from an earlier run\n";

    // The command at the last step is given after its row; the one beyond
    // it is never reached.
    const Csv csv = run_ok({"--log", log.string(), "--at", "0:open:P1", "--at", "5:gt:P1:0.7",
                            "--at", "1000:close:P1", "--at", "1001:close:V3"},
                           never_given("1001:close:V3", 1000));
    ASSERT_EQ(csv.rows.size(), 1001u);

    const std::string bytes = read_file(log);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = simtest::split(bytes, "\r\n");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::ssize(lines))
        << "every line ends with CR LF";
    // Windows-1252: \xE4 is a-umlaut, \xE5 a-ring, \xF6 o-umlaut.
    const LogLine expected[] = {
        {"Pumpen P1 startad ", ""},   {"Pump P1 \xE4ndrat g\xE5ngtid ", " fr\xE5n 0.5 till 0.7"},
        {"Ventil V4 \xF6ppnad ", ""}, {"Ventil V5 \xF6ppnad ", ""},
        {"Ventil V2 st\xE4ngd ", ""}, {"Ventil V2 \xF6ppnad ", ""},
        {"Ventil V4 st\xE4ngd ", ""}, {"Ventil V5 st\xE4ngd ", ""},
        {"Pumpen P1 stoppad ", ""},
    };
    ASSERT_EQ(lines.size(), std::size(expected)) << bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(expected[i].matches(lines[i])) << "line " << i << ": " << lines[i];
    }
}

TEST(SimLog, NoFileIsWrittenWithoutTheOption) {
    const TempDir cwd;
    const SimResult result =
        run_sim({"--steps", "900", "--at", "0:open:P1", "--at", "3:close:V1"}, {cwd.path(), {}});
    ASSERT_EQ(result.exit_status, 0);
    EXPECT_TRUE(fs::is_empty(cwd.path()));
}

// A log that cannot be written is reported with the file and the reason,
// and gives exit status 1; the output is still complete. On a disk that
// fills in the middle of a line, the log ends with its last whole line.
TEST(SimLog, AFailedWriteIsReportedAndLeavesNoTornLine) {
    const TempDir dir;
    const std::string filled = (dir.path() / "l").string();
    struct Case {
        std::string log;
        std::optional<rlim_t> file_size_limit;
        int error;
        std::size_t whole_lines;  // left in the file; only checked for a file of our own
    };
    // The four lines take 38, 37, 37 and 37 bytes: a limit of 120 tears the
    // last one.
    const Case cases[] = {
        {"/dev/full", std::nullopt, ENOSPC, 0},
        {filled, 120, EFBIG, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        simtest::Launch launch;
        launch.file_size_limit = c.file_size_limit;
        const std::string message =
            "morvika-sim: writing the log file '" + c.log + "' failed: " + reason(c.error) + "\n";
        if (c.file_size_limit) {
            // stdout goes where no limit applies; stderr must have room.
            launch.stdout_file = "/dev/null";
            ASSERT_LT(message.size(), *c.file_size_limit)
                << "the temporary directory's name is too long";
        }
        const SimResult result =
            run_sim(with_four_commands({"--steps", "3", "--log", c.log}), launch);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, message);
        if (!c.file_size_limit) {
            EXPECT_EQ(row_steps(parse_csv(result.out)), steps_from_to(0, 3));
        } else {
            EXPECT_TRUE(holds_four_lines(read_file(c.log), c.whole_lines));
        }
    }
}

// A log file that cannot be created is refused before anything runs, with
// the system's reason.
TEST(SimArguments, ALogFileThatCannotBeCreatedIsRefusedWithTheReason) {
    const TempDir dir;
    std::ofstream(dir.path() / "plain") << "a file, not a directory";
    struct Case {
        std::string log;
        int error;
    };
    const Case cases[] = {
        {dir.path().string(), EISDIR},
        {(dir.path() / "no-such-dir" / "x.log").string(), ENOENT},
        {(dir.path() / "plain" / "x.log").string(), ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        const SimResult result = run_sim({"--log", c.log, "--at", "0:open:P1"});
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "morvika-sim: cannot create the log file '" + c.log +
                                  "' given to --log: " + reason(c.error) + "\n");
    }
}

// Each bad command line gives exit status 2, nothing on stdout, one line on
// stderr naming the bad argument, and starts no run: the log file given
// first is never created.
TEST(SimArguments, BadInputIsRefusedBeforeAnythingRuns) {
    const TempDir dir;
    const fs::path log = dir.path() / "never.log";
    const std::string unwritable = (dir.path() / "no-such-dir" / "x.log").string();
    struct Case {
        std::vector<std::string> args;
        std::string named;  // what the line on stderr must contain
    };
    const Case cases[] = {
        {{"--stepz", "5"}, "'--stepz'"},
        {{"--steps=5"}, "'--steps=5'"},
        {{"5"}, "'5'"},
        {{"--steps"}, "--steps"},
        {{"--steps", "5", "--every"}, "--every"},
        {{"--steps", ""}, "'' for --steps"},
        {{"--steps", "10x"}, "'10x'"},
        {{"--steps", "-1"}, "'-1'"},
        {{"--steps", "+5"}, "'+5'"},
        {{"--steps", "1.5"}, "'1.5'"},
        {{"--steps", "18446744073709551616"}, "'18446744073709551616'"},
        {{"--every", "0"}, "'0' for --every"},
        {{"--every", "-3"}, "'-3'"},
        {{"--every", "abc"}, "'abc'"},
        {{"--at", "3:open:V6"}, "'V6'"},
        {{"--at", "3:open:v1"}, "'v1'"},
        {{"--at", "3:close:F1"}, "'F1'"},
        {{"--at", "3:open:N2"}, "'N2'"},
        {{"--at", "3:push:V1"}, "'push'"},
        {{"--at", "3:gt:V1:1.5"}, "'1.5'"},
        {{"--at", "3:gt:V1:0.09"}, "'0.09'"},
        {{"--at", "3:gt:P1:nan"}, "'nan'"},
        {{"--at", "3:gt:P1:inf"}, "'inf'"},
        {{"--at", "3:gt:P1:0.5x"}, "'0.5x'"},
        {{"--at", "3:gt:P1"}, "'3:gt:P1'"},
        {{"--at", "3:open:V1:0.5"}, "'3:open:V1:0.5'"},
        {{"--at", "x:open:V1"}, "'x'"},
        {{"--at", "-1:open:V1"}, "'-1'"},
        {{"--at", "open:V1"}, "'open:V1'"},
        // Bytes that would act on a terminal are shown escaped.
        {{"--at", "3:open:V\x1b[2J1"}, "for --at: unknown component 'V\\x1b[2J1'"},
        {{"--at", "3:\x1b]0;owned\x07:V1"}, "unknown action '\\x1b]0;owned\\x07'"},
        {{"--at", "3:gt:P1:0.5\x1b"}, "'0.5\\x1b'"},
        {{"--at", "3:ack:F1-DIRTY\x1b[31m"}, "bad alarm tag 'F1-DIRTY\\x1b[31m'"},
        {{"--log"}, "--log"},
        {{"--log", unwritable}, unwritable},
        {{"--stepz", "--version"}, "'--stepz'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {"--log", log.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const SimResult result = run_sim(args);
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.err.ends_with('\n')) << result.err;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(log));
    }
}

TEST(SimArguments, HelpPrintsTheUsageAndRunsNothing) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"--steps", "5", "--help", "--bogus"},
                                                 {"--help", "--version"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const SimResult result = run_sim(args);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.rfind("usage: morvika-sim ", 0), 0u) << result.out;
        for (const char* option : {"--steps N", "--every K", "--at S:", "--log FILE", "--load FILE",
                                   "--save FILE", "--help", "--version"}) {
            EXPECT_NE(result.out.find(option), std::string::npos) << option;
        }
        EXPECT_EQ(result.out.find("step,N1.tryck"), std::string::npos);
    }
}

// --version prints the name and the version set in the build, and like
// --help ends the reading of the arguments: nothing after it is looked at.
TEST(SimArguments, VersionPrintsNameAndVersionAndRunsNothing) {
    const std::string expected = std::string("morvika-sim ") + MORVIKA_VERSION + "\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"},
          {"--steps", "5", "--log", "x.log", "--version", "--bogus"},
          {"--version", "--help"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TempDir cwd;
        const SimResult result = run_sim(args, {cwd.path(), {}});
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, expected);
        EXPECT_TRUE(fs::is_empty(cwd.path())) << "no log is opened";
    }
}

// Output that cannot be written, on a full device or on a standard output
// that was closed at the start, gives one line on stderr with the reason and
// exit status 1; --help as much as a run.
TEST(SimOutput, AFailedWriteGivesTheReasonAndExitStatusOne) {
    struct Case {
        std::vector<std::string> args;
        simtest::Launch launch;
        int error;
    };
    simtest::Launch full;
    full.stdout_file = "/dev/full";
    simtest::Launch closed;
    closed.close_stdout = true;
    const Case cases[] = {
        {{"--steps", "100"}, full, ENOSPC},
        {{"--help"}, full, ENOSPC},
        {{"--steps", "100"}, closed, EBADF},
        {{"--help"}, closed, EBADF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) +
                     (c.launch.close_stdout ? " closed" : " full"));
        const SimResult result = run_sim(c.args, c.launch);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "morvika-sim: writing the output failed: " + reason(c.error) + "\n");
    }
}

// Started with stdout or stderr closed, the program does not open its log
// in their place: the log holds its lines and nothing else, and the output
// that has nowhere to go is reported.
TEST(SimOutput, TheLogNeverTakesThePlaceOfAClosedStdoutOrStderr) {
    simtest::Launch no_stdout;
    no_stdout.close_stdout = true;
    simtest::Launch no_stderr;
    no_stderr.close_stderr = true;
    no_stderr.stdout_file = "/dev/full";
    for (const simtest::Launch& launch : {no_stdout, no_stderr}) {
        SCOPED_TRACE(launch.close_stdout ? "stdout closed" : "stderr closed");
        const TempDir dir;
        const fs::path log = dir.path() / "events.log";
        const SimResult result =
            run_sim(with_four_commands({"--steps", "3", "--log", log.string()}), launch);
        EXPECT_EQ(result.exit_status, 1);
        if (launch.close_stdout) {
            EXPECT_EQ(result.err,
                      "morvika-sim: writing the output failed: " + reason(EBADF) + "\n");
        }
        EXPECT_TRUE(holds_four_lines(read_file(log), 4));
    }
}

// --alarms default: the event list has every alarm change, with the tag as
// its target, and they are exactly those an in-process runner hears for the
// same commands. An ack needs the alarms, and a known tag.
TEST(SimAlarms, TheEventListHasEveryAlarmChangeAsTheRunnerHearsIt) {
    TempDir dir;
    const fs::path events = dir.path() / "events.csv";
    const std::vector<std::string> commands = {"0:open:P1",     "600:fail:P1:trip",
                                               "700:ack:all",   "800:shelve:F1-DIRTY:30",
                                               "900:repair:P1", "901:open:P1"};
    std::vector<std::string> args = {"--steps",  "2000",    "--every",  "1000",
                                     "--alarms", "default", "--events", events.string()};
    for (const std::string& c : commands) {
        args.insert(args.end(), {"--at", c});
    }
    const SimResult result = run_sim(args);
    ASSERT_EQ(result.exit_status, 0) << result.err;

    struct Heard : PlantListener {
        std::string lines;
        void plant_event(const PlantEvent& event) override {
            if (is_alarm_event(event.kind)) {
                lines += sim::event_line(event);
            }
        }
    } heard;
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    ASSERT_TRUE(runner.set_alarms(default_alarms()).ok());
    runner.add_listener(&heard);
    for (const std::string& c : commands) {
        ASSERT_TRUE(runner.schedule(*parse_command(c)).ok());
    }
    runner.advance(2000);
    runner.remove_listener(&heard);

    std::string alarm_lines;
    const std::string list = read_file(events);
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\n', start) + 1;
        const std::string line = list.substr(start, end - start);
        if (line.find(",alarm-") != std::string::npos) {
            alarm_lines += line;
        }
        start = end;
    }
    EXPECT_EQ(alarm_lines, heard.lines);
    for (const char* expected :
         {",alarm-raised,P1-NOFLOW,Alarm P1-NOFLOW raised: P1 commanded to run but gives no flow\n",
          "700,alarm-acknowledged,P1-NOFLOW,Alarm P1-NOFLOW acknowledged: P1 commanded to run but "
          "gives no flow\n",
          "700,alarm-acknowledged,F1-DIRTY,Alarm F1-DIRTY acknowledged: F1 dirty: backflush due\n",
          ",alarm-cleared,P1-NOFLOW,Alarm P1-NOFLOW cleared: ",
          "800,alarm-shelved,F1-DIRTY,Alarm F1-DIRTY shelved for 30 s: F1 dirty: backflush due\n",
          "950,alarm-unshelved,F1-DIRTY,Alarm F1-DIRTY unshelved: F1 dirty: backflush due\n"}) {
        EXPECT_NE(list.find(expected), std::string::npos) << expected << " in\n" << list;
    }

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--at", "5:ack:all"},
                                                {"--alarms", "default", "--at", "5:ack:NO-SUCH"},
                                                {"--alarms", "some"}}) {
        const SimResult refused = run_sim(bad);
        EXPECT_EQ(refused.exit_status, 2) << refused.out;
        EXPECT_FALSE(refused.err.empty());
    }
}

}  // namespace
