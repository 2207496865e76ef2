// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant clock without a window: how ticks become steps at each speed,
// freezing, and what it tells of the runner, on a surface that draws
// nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "display/Graphics.h"
#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "model/Snapshot.h"
#include "runner/PlantRunner.h"
#include "tests/TestFiles.h"
#include "ui/PlantClock.h"

namespace {

using ui::PlantClock;

struct Clocked {
    NullGraphics canvas;
    PlantRunner runner{canvas, {}};
    PlantClock clock{runner};
};

TEST(PlantClock, EachSpeedTakesItsStepsPerTick) {
    for (std::size_t s = 0; s < PlantClock::kSpeeds.size(); ++s) {
        Clocked c;
        c.clock.set_speed_index(static_cast<int>(s));
        const PlantClock::Speed& speed = PlantClock::kSpeeds[s];
        int stepped_ticks = 0;
        QObject::connect(&c.clock, &PlantClock::stepped, [&] { ++stepped_ticks; });
        for (int tick = 0; tick < 8; ++tick) {
            c.clock.tick();
        }
        EXPECT_EQ(c.clock.step(), static_cast<std::uint64_t>(8 / speed.ticks * speed.steps))
            << speed.label;
        EXPECT_EQ(stepped_ticks, 8 / speed.ticks) << speed.label;
    }
}

TEST(PlantClock, FrozenTicksTakeNoStepAndOneStepFreezes) {
    Clocked c;
    c.clock.set_running(false);
    EXPECT_FALSE(c.clock.tick());
    EXPECT_EQ(c.clock.step(), 0u);
    c.clock.set_running(true);
    c.clock.step_once();
    EXPECT_FALSE(c.clock.running());
    EXPECT_EQ(c.clock.step(), 1u);
    // The speed stays within its list.
    c.clock.set_speed_index(99);
    EXPECT_EQ(c.clock.speed_label().toStdString(), PlantClock::kSpeeds.back().label);
    c.clock.set_speed_index(-3);
    EXPECT_EQ(c.clock.speed_label().toStdString(), PlantClock::kSpeeds.front().label);
}

TEST(PlantClock, AtFiftyACommandDueInsideATickActsAfterItsOwnStep) {
    // x50 takes steps 1 to 50 and 51 to 100 in two ticks; a command due after
    // step 75 must act there, not at the end of the tick.
    Clocked fast;
    fast.clock.set_speed_index(static_cast<int>(PlantClock::kSpeeds.size()) - 1);
    ASSERT_TRUE(fast.runner.schedule({0, Action::open, "P1", 0.0, {}}).ok());
    ASSERT_TRUE(fast.runner.schedule({75, Action::close, "V1", 0.0, {}}).ok());
    std::vector<std::uint64_t> event_steps;
    QObject::connect(&fast.clock, &PlantClock::event_happened,
                     [&](const PlantEvent& e) { event_steps.push_back(e.step); });
    fast.clock.tick();
    fast.clock.tick();
    ASSERT_EQ(fast.clock.step(), 100u);
    EXPECT_EQ(event_steps, (std::vector<std::uint64_t>{75}));

    Clocked slow;
    ASSERT_TRUE(slow.runner.schedule({0, Action::open, "P1", 0.0, {}}).ok());
    ASSERT_TRUE(slow.runner.schedule({75, Action::close, "V1", 0.0, {}}).ok());
    for (int tick = 0; tick < 100; ++tick) {
        slow.clock.tick();
    }
    ASSERT_EQ(slow.clock.step(), 100u);
    EXPECT_EQ(snapshot::to_text(fast.clock.capture()), snapshot::to_text(slow.clock.capture()));
}

TEST(PlantClock, BacktrackFreezesAndTellsOfTheRestore) {
    Clocked c;
    c.clock.set_speed_index(static_cast<int>(PlantClock::kSpeeds.size()) - 1);
    std::vector<bool> restores;
    int control_changes = 0;
    QObject::connect(&c.clock, &PlantClock::restored,
                     [&](bool new_run) { restores.push_back(new_run); });
    QObject::connect(&c.clock, &PlantClock::controls_changed, [&] { ++control_changes; });
    for (int tick = 0; tick < 7; ++tick) {
        c.clock.tick();  // 350 steps: points at 150 and 300
    }
    EXPECT_EQ(control_changes, 2);
    ASSERT_EQ(c.clock.backtrack_points().size(), 2u);
    ASSERT_TRUE(c.clock.backtrack_to(0).ok());
    EXPECT_FALSE(c.clock.running());
    EXPECT_EQ(c.clock.step(), 150u);
    EXPECT_EQ(c.clock.history().size(), 151u);
    c.clock.restore(c.runner.capture());
    EXPECT_EQ(restores, (std::vector<bool>{false, true}));
    EXPECT_TRUE(c.clock.backtrack_points().empty());
}

// A lesson on the clock at x50: it hears every step, and a freeze it asks
// for, or its end, stops the tick at that very step and freezes the clock.
TEST(PlantClock, ALessonsFreezeAndEndStopTheTickAtTheirStep) {
    TempDir dir;
    const std::string path = (dir.path() / "freeze.toml").string();
    std::ofstream(path) << "format = 1\ntitle = \"Freeze\"\npass_mark = 50\n"
                           "[[event]]\nat = \"0:03.2\"\nfreeze = true\n"
                           "[[check]]\nname = \"Pump\"\nweight = 1\nkind = \"action\"\n"
                           "action = \"open:P1\"\nby = \"0:05\"\n[end]\nat = \"0:09\"\n";
    Result<lesson::Lesson> read = lesson::load_lesson(path);
    ASSERT_TRUE(read.ok()) << read.status().message();
    Clocked c;
    lesson::LessonRun run(*read, c.runner);
    c.clock.set_lesson(&run);
    int noted = 0;
    QObject::connect(&c.clock, &PlantClock::lesson_noted, [&] { ++noted; });
    c.clock.set_speed_index(static_cast<int>(PlantClock::kSpeeds.size()) - 1);
    EXPECT_TRUE(c.clock.tick());
    EXPECT_EQ(c.clock.step(), 16u);  // 3.2 s
    EXPECT_FALSE(c.clock.running());
    EXPECT_EQ(noted, 1);
    ASSERT_EQ(run.notes().size(), 1u);
    EXPECT_EQ(run.notes()[0].step, 16u);
    c.clock.set_running(true);
    EXPECT_TRUE(c.clock.tick());
    EXPECT_TRUE(run.finished());
    EXPECT_EQ(c.clock.step(), 45u);  // 9 s
    EXPECT_FALSE(c.clock.running());
    EXPECT_EQ(noted, 2);
    c.clock.set_lesson(nullptr);
}

}  // namespace
