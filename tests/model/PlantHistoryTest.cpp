// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant's history: bounded whatever the run's length, cut back to a
// restored step, and written as the simulator's CSV.
#include "model/PlantHistory.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "model/Kretslopp.h"
#include "model/PlantCsv.h"
#include "model/Steg.h"
#include "tests/model/PlantHistoryTestAccess.h"

namespace {

csv::PlantRow row_of(double value) {
    csv::PlantRow row{};
    row.fill(value);
    return row;
}

std::vector<std::uint64_t> steps_of(const PlantHistory& history) {
    std::vector<std::uint64_t> steps;
    for (std::size_t i = 0; i < history.size(); ++i) {
        steps.push_back(history.step_at(i));
        EXPECT_EQ(history.row_at(i)[0], static_cast<double>(history.step_at(i)));
    }
    return steps;
}

TEST(PlantHistory, KeepsTheNewestRowsUpToItsCapacityAndCutsBack) {
    PlantHistory history(5);
    for (std::uint64_t step = 0; step < 12; ++step) {
        history.record(step, row_of(static_cast<double>(step)));
    }
    EXPECT_EQ(steps_of(history), (std::vector<std::uint64_t>{7, 8, 9, 10, 11}));
    EXPECT_EQ(history.first_from(0), 0u);
    EXPECT_EQ(history.first_from(9), 2u);
    EXPECT_EQ(history.first_from(12), 5u);

    // Back to step 9: its row and those after go; the run goes on from there.
    history.cut_from(9);
    EXPECT_EQ(steps_of(history), (std::vector<std::uint64_t>{7, 8}));
    for (std::uint64_t step = 9; step < 14; ++step) {
        history.record(step, row_of(static_cast<double>(step)));
    }
    EXPECT_EQ(steps_of(history), (std::vector<std::uint64_t>{9, 10, 11, 12, 13}));
    history.clear();
    EXPECT_TRUE(history.empty());

    // An hour of plant time, at every step, fits in the default capacity,
    // and no more.
    PlantHistory hour;
    constexpr std::uint64_t kHour = 60 * 60 * 5;
    for (std::uint64_t step = 0; step <= kHour + 1; ++step) {
        hour.record(step, row_of(static_cast<double>(step)));
    }
    EXPECT_EQ(hour.size(), kHour + 1);
    EXPECT_EQ(hour.step_at(0), 1u);
    EXPECT_EQ(hour.step_at(hour.size() - 1), kHour + 1);
}

// Memory comes as rows come, a block at a time: the rows kept, the cuts and
// the ring are the same as for a history that had all its room from the
// start, checked against a plain double-ended queue through the growth and
// past the capacity, with cuts while growing and when full. A row once
// written stays where it is: growing copies nothing.
TEST(PlantHistory, TakesMemoryAsItFillsWithTheSameRows) {
    constexpr std::size_t kCapacity = 200;
    constexpr std::size_t kBlock = 16;
    PlantHistory history(kCapacity, kBlock);
    EXPECT_EQ(PlantHistoryTestAccess::room(history), 0u);
    history.record(0, row_of(0.0));
    EXPECT_EQ(PlantHistoryTestAccess::room(history), kBlock);
    const csv::PlantRow* first = &history.row_at(0);
    history.cut_from(0);
    std::deque<std::uint64_t> expected;
    std::uint64_t step = 0;
    // Runs of rows, each followed by a cut back by so many steps.
    const std::vector<std::pair<int, std::uint64_t>> runs = {{10, 0}, {60, 5},    {100, 40},
                                                             {90, 0}, {150, 120}, {300, 1}};
    for (const auto& [rows, back] : runs) {
        for (int i = 0; i < rows; ++i) {
            history.record(step, row_of(static_cast<double>(step)));
            expected.push_back(step);
            if (expected.size() > kCapacity) {
                expected.pop_front();
            }
            ++step;
        }
        const std::size_t room = PlantHistoryTestAccess::room(history);
        EXPECT_LE(room, kCapacity);
        EXPECT_GE(room, history.size());
        EXPECT_TRUE(room % kBlock == 0 || room == kCapacity);
        if (room < kCapacity) {
            EXPECT_EQ(&history.row_at(0), first);
        }
        step -= back;
        history.cut_from(step);
        while (!expected.empty() && expected.back() >= step) {
            expected.pop_back();
        }
        EXPECT_EQ(steps_of(history), std::vector<std::uint64_t>(expected.begin(), expected.end()));
    }
    EXPECT_EQ(PlantHistoryTestAccess::room(history), kCapacity);
    EXPECT_EQ(history.size(), kCapacity - 1);
}

TEST(PlantHistory, WritesTheSimulatorsCsv) {
    NullGraphics canvas;
    Kretslopp k(canvas);
    PlantHistory history;
    history.record(0, csv::read_row(k));
    k.p1->open();
    for (std::uint64_t step = 1; step <= 3; ++step) {
        dynamiksteg(k.first, steglangd(kTickIntervalMs));
        history.record(step, csv::read_row(k));
    }
    const std::string text = history.to_csv();
    EXPECT_TRUE(text.starts_with(csv::header_line() + "0,2,0,0,0,0,0,2,1,1,0,0.5,"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    // The pump's speed after three steps of 0.1, with 17 digits.
    EXPECT_NE(text.find("\n3,"), std::string::npos);
    EXPECT_NE(text.find(",0.30000000000000004,"), std::string::npos);
    EXPECT_TRUE(text.ends_with(",0\n"));
}

}  // namespace
