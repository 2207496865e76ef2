// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A typed failure: its message is its pattern filled in English, its code
// and arguments stay readable for a window, a failure within keeps its
// type, and words added around it in English only drop the type.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "base/Status.h"

namespace {

const ProblemCode kOutOfRange{"Test", "line %1: %2 %3 is out of range [%4, %5]"};
const ProblemCode kWithin{"Test", "bad armed command %1: %2"};
const ProblemCode kReversed{"Test", "%2 before %1"};

TEST(TypedStatus, IsWordedInEnglishFromItsCodeAndArguments) {
    const Status range = Status::problem(
        kOutOfRange, {problem::whole(35), problem::text("V1.vpos"), problem::text("7"),
                      problem::decimal(0.0001), problem::number(8000.0)});
    EXPECT_FALSE(range.ok());
    EXPECT_EQ(range.message(), "line 35: V1.vpos 7 is out of range [0.0001, 8000]");
    ASSERT_NE(range.typed(), nullptr);
    EXPECT_TRUE(range.is(kOutOfRange));
    EXPECT_FALSE(range.is(kWithin));
    const auto& arguments = range.typed()->arguments;
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[0].kind, ProblemArgument::Kind::whole);
    EXPECT_EQ(arguments[0].whole, 35u);
    EXPECT_EQ(arguments[3].kind, ProblemArgument::Kind::decimal);
    EXPECT_EQ(arguments[3].number, 0.0001);
    // The shortest form may have an exponent; the plain decimal never has.
    EXPECT_EQ(problem::number(0.0001).text, "1e-04");
    EXPECT_EQ(problem::number(0.0001).kind, ProblemArgument::Kind::number);

    // Places are filled in their pattern's order, once: text holding "%1"
    // stays as it is.
    EXPECT_EQ(Status::problem(kReversed, {problem::text("%2"), problem::text("a")}).message(),
              "a before %2");
}

TEST(TypedStatus, KeepsAFailureWithinAndDropsTheTypeForEnglishWords) {
    const Status inner =
        Status::problem(kOutOfRange, {problem::whole(1), problem::text("x"), problem::text("2"),
                                      problem::decimal(0), problem::decimal(1)});
    const Status outer =
        Status::problem(kWithin, {problem::text("'9:gt:V1:2'"), problem::failure(inner)});
    EXPECT_EQ(outer.message(), "bad armed command '9:gt:V1:2': " + inner.message());
    const ProblemArgument& within = outer.typed()->arguments[1];
    ASSERT_EQ(within.kind, ProblemArgument::Kind::problem);
    ASSERT_NE(within.inner, nullptr);
    EXPECT_EQ(within.inner->code, &kOutOfRange);
    // A failure in words only is carried as its words.
    const ProblemArgument words = problem::failure(Status::error("no"));
    EXPECT_EQ(words.kind, ProblemArgument::Kind::text);
    EXPECT_EQ(words.text, "no");

    const Status framed = outer.with_context("cannot load 'x'");
    EXPECT_EQ(framed.message(), "cannot load 'x': " + outer.message());
    EXPECT_EQ(framed.typed(), nullptr);
    // Copies share the one problem.
    const Status copy = outer;
    EXPECT_EQ(copy.typed(), outer.typed());
    EXPECT_EQ(Status().typed(), nullptr);
}

TEST(TypedStatus, ASystemErrorKeepsItsNumber) {
    const Status missing = system_error(ENOENT);
    EXPECT_EQ(missing.message(), std::strerror(ENOENT));
    ASSERT_TRUE(missing.is(kSystemProblem));
    EXPECT_EQ(missing.typed()->arguments[0].kind, ProblemArgument::Kind::system);
    EXPECT_EQ(missing.typed()->arguments[0].whole, static_cast<std::uint64_t>(ENOENT));
}

}  // namespace
