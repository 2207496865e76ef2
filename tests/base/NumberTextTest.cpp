// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Numbers in files and commands: the one reader takes a whole decimal
// number and nothing around it, the finite reader no infinity or NaN, and
// the writer's shortest text reads back as the same double, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "base/NumberText.h"

namespace {

TEST(NumberText, ReadsTheWholeTextAsOneNumberOrNothing) {
    struct Case {
        const char* text;
        std::optional<double> number;  // read_number
        bool finite;                   // read_finite takes it too
    };
    const Case cases[] = {
        {"0", 0.0, true},
        {"-0.5", -0.5, true},
        {"12.345", 12.345, true},
        {"1e-05", 1e-05, true},
        {"2E3", 2000.0, true},
        {".5", 0.5, true},
        {"5.", 5.0, true},
        {"inf", std::numeric_limits<double>::infinity(), false},
        {"-Infinity", -std::numeric_limits<double>::infinity(), false},
        {"1e999", std::nullopt, false},
        {"", std::nullopt, false},
        {"+1", std::nullopt, false},
        {" 1", std::nullopt, false},
        {"1 ", std::nullopt, false},
        {"0,5", std::nullopt, false},
        {"1x", std::nullopt, false},
        {"0x10", std::nullopt, false},
        {"-", std::nullopt, false},
        {"e5", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_number(c.text), c.number);
        EXPECT_EQ(read_finite(c.text), c.finite ? c.number : std::nullopt);
    }
    // A NaN is a number, but not a finite one; a NUL inside is no number.
    ASSERT_TRUE(read_number("nan").has_value());
    EXPECT_TRUE(std::isnan(*read_number("nan")));
    EXPECT_EQ(read_finite("nan"), std::nullopt);
    EXPECT_EQ(read_number(std::string_view("1\0"
                                           "2",
                                           3)),
              std::nullopt);
}

TEST(NumberText, WritesTheShortestTextThatReadsBackExact) {
    EXPECT_EQ(number_text(0.5), "0.5");
    EXPECT_EQ(number_text(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(number_text(1e-05), "1e-05");
    EXPECT_EQ(number_text(-0.0), "-0");
    EXPECT_EQ(number_text(2000.0), "2000");
    EXPECT_EQ(number_text(-std::numeric_limits<double>::infinity()), "-inf");
    std::mt19937_64 random(20261214);
    for (int i = 0; i < 100000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) {
            continue;
        }
        const auto read = read_finite(number_text(value));
        ASSERT_TRUE(read.has_value()) << number_text(value);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(value))
            << number_text(value);
    }
}

}  // namespace
