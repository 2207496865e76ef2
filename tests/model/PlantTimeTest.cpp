// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plant time as text: the one reader, and the exact and the clock's forms
// it is written in, as lessons, the simulator and the windows use them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "model/PlantTime.h"
#include "model/Snapshot.h"
#include "model/Steg.h"

namespace {

struct Written {
    std::uint64_t step;
    const char* exact;  // plant_time_text()
    const char* clock;  // plant_clock_text()
};

TEST(PlantTime, StepsAreWrittenExactOrInWholeSecondsAndReadBack) {
    const Written cases[] = {
        {0, "0:00", "0:00"},
        {1, "0:00.2", "0:00"},
        {4, "0:00.8", "0:00"},
        {5, "0:01", "0:01"},
        {299, "0:59.8", "0:59"},
        {300, "1:00", "1:00"},
        {453, "1:30.6", "1:30"},
        {27029, "90:05.8", "90:05"},
        {snapshot::kMaxStep, "525960000:00", "525960000:00"},
    };
    for (const Written& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(plant_time_text(c.step), c.exact);
        EXPECT_EQ(plant_clock_text(c.step), c.clock);
        // The exact form reads back as its step, the clock's as the step of
        // its whole second; a reader takes six digits of minutes at most.
        if (c.step / kStepsPerSecond / 60 <= 999999) {
            EXPECT_EQ(parse_plant_time(c.exact), c.step);
            EXPECT_EQ(parse_plant_time(c.clock), c.step - c.step % kStepsPerSecond);
        } else {
            EXPECT_EQ(parse_plant_time(c.exact), std::nullopt);
        }
    }
}

TEST(PlantTime, OnlyMinutesAColonTwoDigitsOfSecondsAndAnEvenTenthAreRead) {
    struct Read {
        const char* text;
        std::optional<std::uint64_t> step;
    };
    const Read cases[] = {
        {"0:00", 0},
        {"1:30", 450},
        {"90:05", 27025},
        {"007:05", 2125},
        {"0:00.0", 0},
        {"0:00.2", 1},
        {"1:30.6", 453},
        {"999999:59.8", (999999ull * 60 + 59) * 5 + 4},
        {"", std::nullopt},
        {"1:60", std::nullopt},
        {"1:5", std::nullopt},
        {":30", std::nullopt},
        {"1:305", std::nullopt},
        {"1.30", std::nullopt},
        {"-1:00", std::nullopt},
        {"+1:00", std::nullopt},
        {"1:3a", std::nullopt},
        {"1:2:3", std::nullopt},
        {"1234567:00", std::nullopt},
        {"1:30.5", std::nullopt},
        {"1:30.", std::nullopt},
        {"1:30.66", std::nullopt},
        {"1:30,6", std::nullopt},
        {" 1:30", std::nullopt},
        {"1:30 ", std::nullopt},
        {"\xef\xbc\x91:30", std::nullopt},  // a fullwidth digit one
    };
    for (const Read& c : cases) {
        EXPECT_EQ(parse_plant_time(c.text), c.step) << c.text;
    }
}

}  // namespace
