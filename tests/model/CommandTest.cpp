// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text form of commands: read, written back, refused.
#include <gtest/gtest.h>

#include <string>

#include "model/Command.h"

namespace {

// One accepted command with the two results expected from it. The members are filled by position
// in the table below, so their order matters there.
struct GoodCase {
    const char* text;
    // Also filled by position: step, action, name, value, malfunction kind. Parts that the text
    // form leaves out stand as 0.0 and {}, so "9:repair:F1" expects {9, Action::repair, "F1", 0.0,
    // {}}.
    Command command;
    // Differs from text where the input has a longer spelling: "007:close:V5" comes back as
    // "7:close:V5", and a time comes back as a step number.
    const char* written;  // command_text() of the command read
};

// GoogleTest finds this overload through the namespace of GoodCase, so the two must stay together.
// A failing case is then shown by its command text instead of a dump of the struct's bytes.
void PrintTo(const GoodCase& c, std::ostream* os) {
    *os << c.text;
}

class GoodCommand : public testing::TestWithParam<GoodCase> {};

// Runs once per row of the table, taking text to command to text to command again, so reading and
// writing can't drift apart unnoticed.
TEST_P(GoodCommand, IsReadAndWrittenBack) {
    const GoodCase& c = GetParam();
    const Result<Command> read = parse_command(c.text);
    // ASSERT rather than EXPECT: a failure ends the test here, before *read is used without a
    // command in it.
    ASSERT_TRUE(read.ok()) << read.status().message();
    EXPECT_EQ(*read, c.command);
    EXPECT_EQ(command_text(*read), c.written);
    // The written form must itself be valid input with the same meaning: "0:05:open:P1" is written
    // as "25:open:P1", which must read as step 25 again.
    EXPECT_EQ(*parse_command(command_text(*read)), *read);
    // The separate check must agree with the parser: what parse_command accepts, check_command
    // accepts too.
    EXPECT_TRUE(check_command(*read).ok());
}

// Times turn into steps at five per second: 0:05 gives 5 * 5 = 25, and 1:30.6 gives 90.6 * 5 =
// 453. The last row is the largest unsigned 64-bit number, the highest step that can be read. A
// shelving time of 0 is still written out, while open and close write no value.
INSTANTIATE_TEST_SUITE_P(
    Commands, GoodCommand,
    testing::Values(
        GoodCase{"0:open:V1", {0, Action::open, "V1", 0.0, {}}, "0:open:V1"},
        GoodCase{"0:05:open:P1", {25, Action::open, "P1", 0.0, {}}, "25:open:P1"},
        GoodCase{"1:30.6:shelve:F1-DIRTY:60",
                 {453, Action::shelve, "F1-DIRTY", 60.0, {}},
                 "453:shelve:F1-DIRTY:60"},
        GoodCase{"12:close:P1", {12, Action::close, "P1", 0.0, {}}, "12:close:P1"},
        GoodCase{"007:close:V5", {7, Action::close, "V5", 0.0, {}}, "7:close:V5"},
        GoodCase{"3:gt:V3:0.4", {3, Action::set_gt, "V3", 0.4, {}}, "3:gt:V3:0.4"},
        GoodCase{"3:gt:P1:1.0", {3, Action::set_gt, "P1", 1.0, {}}, "3:gt:P1:1"},
        GoodCase{
            "5:fail:V2:stuck", {5, Action::fail, "V2", 0.0, FaultKind::stuck}, "5:fail:V2:stuck"},
        GoodCase{"5:fail:V2:leak:0.25",
                 {5, Action::fail, "V2", 0.25, FaultKind::leak},
                 "5:fail:V2:leak:0.25"},
        GoodCase{"9:fail:N3.tryck:bias:-1.5",
                 {9, Action::fail, "N3.tryck", -1.5, FaultKind::bias},
                 "9:fail:N3.tryck:bias:-1.5"},
        GoodCase{"9:repair:F1", {9, Action::repair, "F1", 0.0, {}}, "9:repair:F1"},
        GoodCase{"9:repair:P1:trip",
                 {9, Action::repair, "P1", 0.0, FaultKind::trip},
                 "9:repair:P1:trip"},
        GoodCase{"9:repair:all", {9, Action::repair, "all", 0.0, {}}, "9:repair:all"},
        GoodCase{"4:ack:F1-DIRTY", {4, Action::ack, "F1-DIRTY", 0.0, {}}, "4:ack:F1-DIRTY"},
        GoodCase{"4:ack:all", {4, Action::ack, "all", 0.0, {}}, "4:ack:all"},
        GoodCase{"4:shelve:V2-PASSING:90.5",
                 {4, Action::shelve, "V2-PASSING", 90.5, {}},
                 "4:shelve:V2-PASSING:90.5"},
        GoodCase{
            "4:shelve:N3-HIGH:0", {4, Action::shelve, "N3-HIGH", 0.0, {}}, "4:shelve:N3-HIGH:0"},
        GoodCase{"18446744073709551615:open:V2",
                 {18446744073709551615u, Action::open, "V2", 0.0, {}},
                 "18446744073709551615:open:V2"}));

// One refused text and the whole message it must give.
struct BadCase {
    const char* text;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.text;
}

// Kept apart from GoodCommand because a fixture has one parameter type, and a refused text has no
// command to compare with.
class BadCommand : public testing::TestWithParam<BadCase> {};

// The message is compared in full, so rewording an error in the parser means changing the rows
// here as well.
TEST_P(BadCommand, IsRefusedWithItsReason) {
    const Result<Command> read = parse_command(GetParam().text);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.status().message(), GetParam().message);
}

// Rows sit on the edges of the rules. 18446744073709551616 is one more than the highest step, and
// 28801 is one second over the shelving limit. Limits can depend on the target: fouling must be
// above 0 for F1, but between 0 and 1 for VX1, so 2 is refused only for the latter. With shelve, a
// number out of range and a text that is no number give different messages; with gt they share
// one.
INSTANTIATE_TEST_SUITE_P(
    Commands, BadCommand,
    testing::Values(
        BadCase{"", "expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE"},
        BadCase{"5:open", "expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE"},
        BadCase{"-1:open:V1", "bad step '-1', expected a whole number, 0 or more"},
        BadCase{"0:60:open:V1", "bad time '0:60', expected m:ss or m:ss.s, e.g. 1:30 or 1:30.4"},
        BadCase{"x:05:open:V1", "bad time 'x:05', expected m:ss or m:ss.s, e.g. 1:30 or 1:30.4"},
        BadCase{"0:05:open", "expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE"},
        BadCase{"1:ack", "expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE"},
        BadCase{"1:ack:F1-DIRTY:5", "expected S:ack:TAG or S:ack:all"},
        BadCase{"1:ack:F1 DIRTY",
                "bad alarm tag 'F1 DIRTY', expected a tag such as F1-DIRTY, or all"},
        BadCase{"1:shelve:F1-DIRTY", "expected S:shelve:TAG:SECONDS"},
        BadCase{"1:shelve:all:60", "bad alarm tag 'all', expected a tag such as F1-DIRTY"},
        BadCase{"1:shelve:F1-DIRTY:-1", "bad shelving time, expected seconds from 0 to 28800"},
        BadCase{"1:shelve:F1-DIRTY:28801", "bad shelving time, expected seconds from 0 to 28800"},
        BadCase{"1:shelve:F1-DIRTY:soon", "bad value 'soon', expected seconds from 0 to 28800"},
        BadCase{"18446744073709551616:open:V1",
                "bad step '18446744073709551616', expected a whole number, 0 or more"},
        BadCase{"1:shut:V1",
                "unknown action 'shut', expected open, close, gt, fail, repair, ack or shelve"},
        BadCase{"1:open:V1:0.5", "expected S:open:NAME"},
        BadCase{"1:gt:V1", "expected S:gt:NAME:VALUE"},
        BadCase{"1:open:v1", "unknown component 'v1', expected V1 to V5 or P1"},
        BadCase{"1:open:N3", "unknown component 'N3', expected V1 to V5 or P1"},
        BadCase{"1:gt:V1:1.01", "bad value '1.01', expected a number in [0.1, 1.0]"},
        BadCase{"1:gt:V1:nan", "bad value 'nan', expected a number in [0.1, 1.0]"},
        BadCase{"1:gt:V1:0.5x", "bad value '0.5x', expected a number in [0.1, 1.0]"},
        BadCase{"1:fail:V1", "expected S:fail:TARGET:KIND or S:fail:TARGET:KIND:VALUE"},
        BadCase{"1:fail:V1:melt",
                "unknown malfunction 'melt', expected stuck, leak, slow, trip, "
                "worn, fouling, nobackflush, frozen or bias"},
        BadCase{"1:fail:V1:stuck:1", "stuck takes no value: S:fail:TARGET:stuck"},
        BadCase{"1:fail:V1:leak", "leak needs a value: S:fail:TARGET:leak:VALUE"},
        BadCase{"1:fail:V1:leak:0", "leak 0 is out of range: 0 < X <= 1"},
        BadCase{"1:fail:V1:slow:0.5", "slow 0.5 is out of range: K >= 1"},
        BadCase{"1:fail:P1:worn:1", "worn 1 is out of range: 0 < K < 1"},
        BadCase{"1:fail:F1:fouling:-2", "fouling -2 of F1 is out of range: K > 0"},
        BadCase{"1:fail:VX1:fouling:2", "fouling 2 of VX1 is out of range: 0 < K < 1"},
        BadCase{"1:fail:N3.tryck:bias:inf", "bad value 'inf', expected a number"},
        BadCase{"1:fail:P1:stuck", "P1 takes trip or worn, not stuck"},
        BadCase{"1:fail:F1.autorens:frozen",
                "unknown target 'F1.autorens', expected V1 to V5, P1, F1, VX1 or a shown value "
                "such as N3.tryck"},
        BadCase{"1:repair:N1",
                "unknown target 'N1', expected V1 to V5, P1, F1, VX1, a shown "
                "value such as N3.tryck, or all"},
        BadCase{"1:repair:V1:trip", "V1 takes stuck, leak or slow, not trip"},
        BadCase{"1:repair:all:stuck", "repair:all takes no kind"}));

// Commands built directly in code never pass through parse_command, so check_command has to refuse
// them by itself, with the same wording as the parser.
TEST(Command, CheckRefusesWhatTheTextFormWould) {
    // F1 is a valid target for fail and repair, but can't be opened; the name is judged together
    // with the action.
    EXPECT_EQ(check_command({0, Action::open, "F1", 0.0, {}}).message(),
              "unknown component 'F1', expected V1 to V5 or P1");
    // Tests the lower limit, 0.1, which the table of refused texts doesn't reach. No text was read
    // here, so the '0.05' in the message is made from the number.
    EXPECT_EQ(check_command({0, Action::set_gt, "V1", 0.05, {}}).message(),
              "bad value '0.05', expected a number in [0.1, 1.0]");
    // The value of open and close is not used, and not checked.
    EXPECT_TRUE(check_command({0, Action::open, "V1", 99.0, {}}).ok());
}

}  // namespace
