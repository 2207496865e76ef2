// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Etikett.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "model/Texter.h"

namespace {

// printf in the C locale is the reference for every label format.
TEST(Etikett, FormatsAsPrintfDoes) {
    const char* const format[] = {"Tryck : %.1f", "vpos : %.2f",           texter::kFlode,
                                  "gt : %.1f",    texter::kFlodeUtanBlank, "%f",
                                  "%.0f%%"};
    // Several values sit on or beside a rounding boundary. 0.25 under %.1f, 0.125 under %.2f and
    // 2.5 under %.0f are exact ties, which printf rounds to even: 0.2, 0.12 and 2. 0.15 is stored
    // slightly below its decimal value and gives 0.1, not 0.2. -0.049 must come out as -0.0, with
    // its sign kept.
    const double varden[] = {0.0,
                             -0.0,
                             0.05,
                             0.15,
                             0.25,
                             0.35,
                             1.0,
                             -0.049,
                             -0.05,
                             2.5,
                             0.125,
                             0.995,
                             0.9999999999999999,
                             12.3456,
                             -83.17,
                             1e7,
                             1e-300,
                             999999.95};
    for (const char* f : format) {
        for (double v : varden) {
            char forvantat[512];
            std::snprintf(forvantat, sizeof forvantat, f, v);
            EXPECT_EQ(formatera_etikett(f, v), forvantat) << f << " " << v;
        }
    }
}

TEST(Etikett, WideValuesAreNeverCut) {
    // 1e20 is exactly representable as a double, so every printed digit is determined.
    EXPECT_EQ(formatera_etikett("Tryck : %.1f", 1e20), "Tryck : 100000000000000000000.0");
    const std::string storst =
        formatera_etikett("vpos : %.2f", -std::numeric_limits<double>::max());
    // The sum is the prefix "vpos : " (7), the minus sign (1), the 309 integer digits of the
    // largest double and ".00" (3), 320 characters in all.
    EXPECT_EQ(storst.size(), 7u + 1u + 309u + 3u);
    EXPECT_EQ(formatera_etikett("gt : %.1f", std::numeric_limits<double>::infinity()), "gt : inf");
    EXPECT_EQ(formatera_etikett("gt : %.1f", std::nan("")), "gt : nan");
}

TEST(Etikett, UnknownConversionIsCopiedAsItStands) {
    // The number is dropped here: only the format's own text comes back.
    EXPECT_EQ(formatera_etikett("x %d y", 1.0), "x %d y");
    // A percent sign that ends the format has no conversion after it and stays, unlike "%%" above,
    // which gives a single sign.
    EXPECT_EQ(formatera_etikett("50%", 1.0), "50%");
}

}  // namespace
