// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table of wrong codes: the slowing as it grows, addresses forgotten
// only long after their refusal, and the bound that never lets a guesser
// off sooner.
#include <gtest/gtest.h>

#include "classroom/WrongCodes.h"

namespace {

using classroom::WrongCodes;

const QString kA = QStringLiteral("192.0.2.1");
const QString kB = QStringLiteral("192.0.2.2");

QString address(int n) {
    return QStringLiteral("198.51.100.%1").arg(n);
}

TEST(WrongCodes, EachWrongCodeAfterTheFreeOnesDoublesTheRefusal) {
    WrongCodes table;
    qint64 now = 1000;
    const qint64 expected[] = {0, 0, 1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
    for (const qint64 refusal : expected) {
        table.wrong(kA, now);
        EXPECT_EQ(table.refused_for(kA, now), refusal);
        EXPECT_EQ(table.refused_for(kB, now), 0);
        now += refusal;  // the next try comes when the refusal ends
    }
    table.right(kA);
    EXPECT_EQ(table.refused_for(kA, now), 0);
    EXPECT_EQ(table.size(), 0);
}

TEST(WrongCodes, AnAddressIsForgottenOnlyLongAfterItsRefusal) {
    WrongCodes table;
    for (int i = 0; i < 5; ++i) {
        table.wrong(kA, 0);
    }
    table.wrong(kB, 0);
    // Not yet: a guesser back within the while keeps its count and is
    // refused again at its next wrong code.
    table.prune(WrongCodes::kForgetMs - 1);
    EXPECT_EQ(table.size(), 2);
    table.wrong(kA, WrongCodes::kForgetMs - 1);
    EXPECT_EQ(table.refused_for(kA, WrongCodes::kForgetMs - 1), 8000);
    // Long after: B is forgotten, A (whose last try was later) is not.
    table.prune(WrongCodes::kForgetMs);
    EXPECT_EQ(table.size(), 1);
    EXPECT_GT(table.refused_for(kA, WrongCodes::kForgetMs), 0);
    table.prune(2 * WrongCodes::kForgetMs);
    EXPECT_EQ(table.size(), 0);
}

TEST(WrongCodes, AddressesBeyondTheBoundAreSlowedTogether) {
    WrongCodes table(4);
    for (int n = 0; n < 4; ++n) {
        table.wrong(address(n), 0);
    }
    // Every new address counts under one entry: the third wrong code from
    // three addresses refuses all the new ones, and none of the four.
    for (int n = 4; n < 7; ++n) {
        table.wrong(address(n), 10);
    }
    EXPECT_EQ(table.size(), 5);
    EXPECT_EQ(table.refused_for(address(6), 10), 1000);
    EXPECT_EQ(table.refused_for(address(99), 10), 1000);
    EXPECT_EQ(table.refused_for(address(0), 10), 0);
    // Many more never grow the table.
    for (int n = 7; n < 200; ++n) {
        table.wrong(address(n), 20);
    }
    EXPECT_EQ(table.size(), 5);
    EXPECT_EQ(table.refused_for(address(150), 20), WrongCodes::kMaxRefusalMs);
    // Once the four are long forgotten, a new address has its own entry
    // again; the shared one keeps its refusal until it too is forgotten.
    const qint64 later = WrongCodes::kForgetMs + 5;
    table.wrong(address(300), later);
    EXPECT_EQ(table.refused_for(address(300), later), 0);
    EXPECT_EQ(table.size(), 2);
}

}  // namespace
