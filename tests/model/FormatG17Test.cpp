// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// format_g17 against the C library's own "%.17g": the CSV promises exactly
// printf's text, and the formatter must give it without the C library.
#include "model/FormatG17.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string printf_text(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string g17_text(double value) {
    char text[csv::kG17Size];
    return {text, csv::format_g17(value, text)};
}

// Values where the form, the exponent or the rounding changes.
std::vector<double> edge_values() {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {
        0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.5, 1.0 - 0.1, 2.0, 0.1 + 0.2, 1e-5, -1e-5, 1e-4,
        9.9999999999999982, 0.99999999999999989,
        // Exact ties at the 18th digit: round half to even.
        1234567890123456.25, 1234567890123456.75, -1234567890123456.75, 9007199254740992.0,
        4503599627370496.0, 4503599627370495.5, std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), kInf, -kInf,
        std::numeric_limits<double>::quiet_NaN()};
    // Powers of ten and their neighbours, inside and around the fast range.
    for (int exponent = -7; exponent <= 18; ++exponent) {
        const double power = std::pow(10.0, exponent);
        values.insert(values.end(),
                      {power, std::nextafter(power, 0.0), std::nextafter(power, kInf), -power});
    }
    for (const double boundary : {1e-5, 9007199254740992.0}) {
        values.insert(values.end(),
                      {std::nextafter(boundary, 0.0), std::nextafter(boundary, kInf)});
    }
    return values;
}

TEST(FormatG17, WritesWhatPrintfWritesAtEdgeValues) {
    for (const double value : edge_values()) {
        EXPECT_EQ(g17_text(value), printf_text(value)) << printf_text(value);
    }
}

// Random bit patterns: most within and around the plant's range, the rest
// anywhere among the finite doubles.
TEST(FormatG17, WritesWhatPrintfWritesForRandomDoubles) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> magnitude(-7.0, 17.0);
    int mismatches = 0;
    for (int i = 0; i < 100000 && mismatches < 10; ++i) {
        const double near =
            std::copysign(std::pow(10.0, magnitude(random)), (i % 2 == 0) ? 1.0 : -1.0);
        const double anywhere = std::bit_cast<double>(random());
        for (const double value : {near, anywhere}) {
            if (std::isfinite(value) && g17_text(value) != printf_text(value)) {
                ++mismatches;
                ADD_FAILURE() << g17_text(value) << " != " << printf_text(value);
            }
        }
    }
}

}  // namespace
