// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Exact comparison of doubles against the worked examples of the plant.
//
// `exact` is the example recomputed with the plant's own order of operations,
// which fixes every bit; `approx` is the decimal value of the example, which
// the result must also match to within a few units in the last place, so a
// wrong formula cannot hide behind an expression that merely mirrors it.
#pragma once

#include <gtest/gtest.h>

#define EXPECT_EXACT(actual, exact, approx) \
    do {                                    \
        const double a_ = (actual);         \
        EXPECT_EQ(a_, (exact));             \
        EXPECT_DOUBLE_EQ(a_, (approx));     \
    } while (false)
