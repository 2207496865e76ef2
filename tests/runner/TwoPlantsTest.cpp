// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two plants in one process, stepped in turn: each runs exactly as it does
// alone, its log, its events and its history untouched by the other's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/Graphics.h"
#include "model/Alarm.h"
#include "runner/PlantRunner.h"
#include "tests/RunnerHelpers.h"
#include "tests/TestLog.h"

namespace {

// Each event as a line of text: its kind, step, target, command and log
// line; and the log lines alone, as a log file would hold them.
class EventText final : public PlantListener {
  public:
    void plant_event(const PlantEvent& event) override {
        lines.push_back(std::string(event_kind_name(event.kind)) + " " +
                        std::to_string(event.step) + " " + event.target + " [" +
                        (event.command ? command_text(*event.command) : std::string()) + "] [" +
                        event.log_line + "] " + (event.logged ? "logged" : "not logged"));
        if (!event.log_line.empty()) {
            log += event.log_line + "\r\n";
        }
    }
    std::vector<std::string> lines;
    std::string log;
};

// What a plant is given: commands scheduled at the start, commands given
// by hand after the step before theirs, and the clock its log is stamped by.
struct Exercise {
    std::vector<std::string> scheduled;
    std::vector<std::string> by_hand;
    FixedClock clock;
};

// Plant A runs with its filter's backflush blocked and its bypass V4 open
// for a while; once both are undone, its fouled filter backflushes.
Exercise exercise_a() {
    return {{"0:open:P1", "0:fail:F1:nobackflush", "40:open:V4", "300:gt:V2:0.2", "700:close:V4",
             "1000:repair:F1:nobackflush"},
            {"600:open:V1", "1100:gt:V4:0.9"},
            FixedClock(2004, 12, 11, 14, 3, 22)};
}

// Plant B starts its pump later and slower, changes travel times, has a slow
// V3 for a while, and its filter, fouling three times as fast, backflushes
// again and again, before and while A's does.
Exercise exercise_b() {
    return {{"150:open:P1", "200:gt:P1:0.3", "260:gt:V3:0.7", "300:fail:V3:slow:3", "320:close:V3",
             "380:open:V3", "400:fail:F1:fouling:3", "500:repair:V3"},
            {"650:gt:V2:0.9", "700:close:P1", "710:open:P1"},
            FixedClock(2005, 1, 3, 9, 5, 7)};
}

constexpr std::uint64_t kSteps = 1500;

// One plant with its own surface, log, alarms and listener.
struct Plant {
    explicit Plant(const Exercise& exercise)
        : by_hand(exercise.by_hand), log(exercise.clock), runner(canvas, {}, log.sink()) {
        const Status alarms = runner.set_alarms(default_alarms());
        EXPECT_TRUE(alarms.ok()) << alarms.message();
        runner.add_listener(&events);
        schedule(runner, exercise.scheduled);
    }
    ~Plant() { runner.remove_listener(&events); }
    Plant(const Plant&) = delete;
    Plant& operator=(const Plant&) = delete;

    // One step, then the commands given by hand after it.
    void step() {
        runner.advance(1);
        for (const std::string& text : by_hand) {
            Command c = command(text);
            if (c.step == runner.step()) {
                const Status given = runner.give(c);
                EXPECT_TRUE(given.ok()) << text << ": " << given.message();
            }
        }
    }

    std::vector<std::string> by_hand;
    NullGraphics canvas;
    TestLog log;
    PlantRunner runner;
    EventText events;
};

// How many events of `plant` are of `kind`.
std::size_t count(const Plant& plant, const char* kind) {
    std::size_t n = 0;
    for (const std::string& line : plant.events.lines) {
        n += line.starts_with(std::string(kind) + " ") ? 1 : 0;
    }
    return n;
}

TEST(TwoPlants, EachRunsInterleavedExactlyAsItDoesAlone) {
    Plant alone_a(exercise_a());
    for (std::uint64_t i = 0; i < kSteps; ++i) {
        alone_a.step();
    }
    Plant alone_b(exercise_b());
    for (std::uint64_t i = 0; i < kSteps; ++i) {
        alone_b.step();
    }
    // Both exercises reach their filter's backflush, and their logs differ.
    EXPECT_EQ(count(alone_a, "backflush"), 6u);
    EXPECT_EQ(count(alone_b, "backflush"), 15u);
    EXPECT_GE(count(alone_a, "malfunction"), 1u);
    EXPECT_GE(count(alone_b, "malfunction"), 1u);
    EXPECT_GE(count(alone_a, "alarm-raised"), 1u);
    EXPECT_NE(alone_a.log.content(), alone_b.log.content());
    EXPECT_EQ(alone_a.log.content(), alone_a.events.log);
    EXPECT_EQ(alone_b.log.content(), alone_b.events.log);

    Plant a(exercise_a());
    Plant b(exercise_b());
    for (std::uint64_t i = 0; i < kSteps; ++i) {
        a.step();
        b.step();
    }
    for (const auto& [plant, alone] : {std::pair<Plant*, Plant*>{&a, &alone_a}, {&b, &alone_b}}) {
        const char* name = plant == &a ? "A" : "B";
        EXPECT_EQ(plant->log.content(), alone->log.content()) << name;
        EXPECT_EQ(plant->events.lines, alone->events.lines) << name;
        EXPECT_EQ(plant->runner.history().to_csv(), alone->runner.history().to_csv()) << name;
        EXPECT_EQ(plant->runner.history().size(), kSteps + 1) << name;
    }
}

}  // namespace
