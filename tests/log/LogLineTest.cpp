// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "log/LogLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/LogLines.h"

namespace {

using Component = LoggedCommand::Component;
using Act = LoggedCommand::Act;

// One row of the table below. The open and close rows leave out the command's two numbers, which
// only the travel-time rows give: the old value, then the new.
struct LineCase {
    const char* what;
    LoggedCommand command;
    std::string line;  // with its CR LF, as the file holds it
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.what;
}

class LogLineLayout : public ::testing::TestWithParam<LineCase> {};

// Each of the six layouts, byte for byte, stamped with the stamp given.
TEST_P(LogLineLayout, IsTheLogsLineByteForByte) {
    const LineCase& c = GetParam();
    // compose_log_line gives the line without its ending, so c.line goes through log_line::text
    // before the two are compared.
    EXPECT_EQ(compose_log_line(c.command, log_line::kStamp), log_line::text(c.line));
}

// The lambda at the end makes each row's name part of its test's name, so the names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fall, LogLineLayout,
    ::testing::Values(LineCase{"valve_opened",
                               {Component::valve, Act::open, "V1"},
                               log_line::valve("V1", log_line::kOpened)},
                      LineCase{"valve_closed",
                               {Component::valve, Act::close, "V5"},
                               log_line::valve("V5", log_line::kClosed)},
                      // The valve's travel-time line names no valve.
                      LineCase{"valve_travel_time",
                               {Component::valve, Act::set_gt, "V3", 0.5, 0.8},
                               log_line::valve_gt("0.5", "0.8")},
                      LineCase{"valve_travel_time_unchanged",
                               {Component::valve, Act::set_gt, "V1", 0.8, 0.8},
                               log_line::valve_gt("0.8", "0.8")},
                      LineCase{"pump_started",
                               {Component::pump, Act::open, "P1"},
                               log_line::pump("P1", log_line::kStarted)},
                      LineCase{"pump_stopped",
                               {Component::pump, Act::close, "P1"},
                               log_line::pump("P1", log_line::kStopped)},
                      LineCase{"pump_travel_time",
                               {Component::pump, Act::set_gt, "P1", 0.5, 0.3},
                               log_line::pump_gt("P1", "0.5", "0.3")},
                      // One without a decimal point, and six significant digits at most.
                      LineCase{"travel_time_of_one",
                               {Component::valve, Act::set_gt, "V2", 0.5, 1.0},
                               log_line::valve_gt("0.5", "1")},
                      LineCase{"travel_time_rounded",
                               {Component::pump, Act::set_gt, "P1", 0.1, 0.123456789},
                               log_line::pump_gt("P1", "0.1", "0.123457")}),
    [](const auto& fall) { return std::string(fall.param.what); });

// The lengths the file has always had, CR LF included: the literals are
// Windows-1252, one byte a letter.
TEST(LogLine, LinesHaveTheirLengthsInWindows1252) {
    const std::string stamp = log_line::kStamp;
    // The + 2 stands for the CR LF. "Ventil V1 " is 10 bytes, the word 6, a space 1 and the stamp
    // 18, which makes 35, and 37 with the ending. In UTF-8 the first letter of the word would take
    // two bytes and the sum would be 38.
    EXPECT_EQ(compose_log_line({Component::valve, Act::open, "V1"}, stamp).size() + 2, 37u);
    EXPECT_EQ(compose_log_line({Component::valve, Act::set_gt, "V1", 0.5, 0.8}, stamp).size() + 2,
              64u);
    EXPECT_EQ(compose_log_line({Component::pump, Act::open, "P1"}, stamp).size() + 2, 38u);
    EXPECT_EQ(compose_log_line({Component::pump, Act::set_gt, "P1", 0.5, 0.3}, stamp).size() + 2,
              61u);
    const std::string stangd = compose_log_line({Component::valve, Act::close, "V1"}, stamp);
    // "Ventil V1 " fills bytes 0 to 9, so the word starts at 10. Its six letters are six bytes
    // only in a one-byte encoding.
    EXPECT_EQ(stangd.substr(10, 6), "st\xE4ngd");
}

// The stamp goes in as given: the sink's clock, not one of the line's own.
TEST(LogLine, TheStampIsTheOneGiven) {
    EXPECT_EQ(compose_log_line({Component::pump, Act::close, "P1"}, "01/03/05  09:05:07"),
              "Pumpen P1 stoppad 01/03/05  09:05:07");
    // Even "x" goes in unchecked, here in the middle of the line and not at its end. V4 does not
    // appear, and 1.0 is written as "1".
    EXPECT_EQ(compose_log_line({Component::valve, Act::set_gt, "V4", 1.0, 0.1}, "x"),
              "Ventil  V  \xE4ndrat g\xE5ngtid x fr\xE5n 1 till 0.1");
}

TEST(LogLine, NumbersAreWrittenAsPrintfSixSignificantDigits) {
    // The values sit about the places where %g changes form: 1e-4 stays "0.0001" but 1e-5 becomes
    // "1e-05", and 999999.4 gives "999999" but 1234567.0 gives "1.23457e+06".
    const double varden[] = {0.5,   1.0,     0.25,     0.123456789, 0.1,      0.30000000000000004,
                             -0.5,  0.0,     1e-4,     1e-5,        999999.4, 1234567.0,
                             1e300, -2.5e-7, 0.999999, 0.9999995};
    std::string skrivet;
    std::string forvantat;
    for (double v : varden) {
        // The space after each number keeps neighbours apart, so digits cannot move from one to
        // the next unnoticed.
        skrivet += log_number(v) + ' ';
        char text[64];
        std::snprintf(text, sizeof text, "%.6g ", v);
        forvantat += text;
    }
    EXPECT_EQ(skrivet, forvantat);
    // Ties the reference itself to known text, 19 characters for the first four values. It would
    // fail if snprintf wrote a decimal comma under another locale.
    EXPECT_EQ(forvantat.substr(0, 19), "0.5 1 0.25 0.123457");
}

}  // namespace
