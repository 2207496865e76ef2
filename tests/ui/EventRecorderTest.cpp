// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The event list's model without a window: events undone by a backtrack or
// a reset stay listed and are marked so, a snapshot's new run leaves the
// earlier ones as they were, the list keeps a fixed number of the newest
// events and the markers only the last hour of plant time.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <string>
#include <vector>

#include "display/Graphics.h"
#include "model/Alarm.h"
#include "model/Command.h"
#include "model/PlantHistory.h"
#include "runner/PlantRunner.h"
#include "ui/EventRecorder.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"

namespace {

using ui::EventRecorder;
using ui::PlantClock;

struct Recorded {
    NullGraphics canvas;
    PlantRunner runner{canvas, {}};
    PlantClock clock{runner};
    EventRecorder recorder{clock};

    void give(Action action, const char* target) {
        ASSERT_TRUE(clock.give(Command{clock.step(), action, target, 0.0, {}}).ok());
    }
    void run_to(std::uint64_t step) { runner.advance(step - clock.step()); }
    std::vector<bool> undone() const {
        std::vector<bool> flags;
        for (const auto& event : recorder.events()) {
            flags.push_back(event.undone);
        }
        return flags;
    }
    std::vector<std::uint64_t> marker_steps() const {
        std::vector<std::uint64_t> steps;
        for (const auto& marker : recorder.markers()) {
            steps.push_back(marker.step);
        }
        return steps;
    }
    QModelIndex text_of(int row) const { return recorder.index(row, EventRecorder::text_column); }
};

TEST(EventRecorder, EventsAfterTheRestoredStepStayListedAsUndone) {
    Recorded r;
    r.give(Action::open, "P1");  // step 0
    r.run_to(160);
    r.give(Action::close, "V1");  // 160
    r.run_to(310);
    r.give(Action::open, "V1");  // 310, after the point at 300
    r.run_to(350);
    ASSERT_EQ(r.clock.backtrack_points().size(), 2u);

    // Back to 300: the command at 310 is undone, the others stand.
    ASSERT_TRUE(r.clock.backtrack_to(1).ok());
    EXPECT_EQ(r.undone(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(r.marker_steps(), (std::vector<std::uint64_t>{0, 160}));
    const QString line = r.recorder.events()[2].text;
    EXPECT_EQ(r.text_of(2).data().toString(), ui::isolated(line) + QStringLiteral(" (undone)"));
    EXPECT_EQ(r.text_of(2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_EQ(r.text_of(1).data().toString(), r.recorder.events()[1].text);
    EXPECT_FALSE(r.text_of(1).data(Qt::ForegroundRole).isValid());

    // A command given at the restored step, then back to 150: it and the
    // close at 160 are undone; the one undone before stays so.
    r.give(Action::close, "V2");  // 300
    ASSERT_TRUE(r.clock.backtrack_to(0).ok());
    EXPECT_EQ(r.undone(), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(r.marker_steps(), (std::vector<std::uint64_t>{0}));

    // A snapshot starts another run: what was listed stays as it was, and a
    // later reset undoes only the new run's events.
    r.give(Action::close, "V3");  // 150
    r.clock.restore(r.runner.capture());
    EXPECT_EQ(r.undone(), (std::vector<bool>{false, true, true, true, false}));
    EXPECT_TRUE(r.recorder.markers().empty());
    r.run_to(170);
    r.give(Action::open, "V3");  // 170 of the new run
    r.clock.reset();
    EXPECT_EQ(r.undone(), (std::vector<bool>{false, true, true, true, false, true}));
    EXPECT_TRUE(r.recorder.markers().empty());
    EXPECT_EQ(r.recorder.rowCount(), 6);
}

TEST(EventRecorder, ListsTheNewestEventsAndMarksTheLastHour) {
    Recorded r;
    constexpr std::size_t kMore = 50;
    const std::size_t total = EventRecorder::kListed + kMore;
    // One command a step, V1 opened and closed in turn.
    for (std::size_t i = 0; i < total; ++i) {
        r.give(i % 2 == 0 ? Action::open : Action::close, "V1");
        r.run_to(r.clock.step() + 1);
    }
    EXPECT_EQ(r.recorder.events().size(), EventRecorder::kListed);
    EXPECT_EQ(r.recorder.rowCount(), static_cast<int>(EventRecorder::kListed));
    EXPECT_EQ(r.recorder.dropped(), kMore);
    EXPECT_EQ(r.recorder.events().front().step, kMore);
    EXPECT_EQ(r.recorder.events().back().step, total - 1);
    EXPECT_EQ(r.recorder.markers().size(), total);

    // Later, the markers before the last hour of plant time (the steps the
    // history holds, up to the newest) go.
    const std::uint64_t later = 2000 + PlantHistory::kHourOfSteps;
    r.run_to(later);
    r.give(Action::open, "V1");
    EXPECT_EQ(r.recorder.markers().size(), total - 2001 + 1);
    EXPECT_EQ(r.recorder.markers().front().step, later - (PlantHistory::kHourOfSteps - 1));
    EXPECT_EQ(r.recorder.markers().back().step, later);
    EXPECT_EQ(r.recorder.dropped(), kMore + 1);
}

// Each row tells what happened in words; one acknowledgement of every alarm
// is one row however many it answered, while each alarm keeps its own event.
TEST(EventRecorder, EachCommandIsOneRowInItsWords) {
    Recorded r;
    ASSERT_TRUE(r.runner.set_alarms(default_alarms()).ok());
    r.give(Action::open, "P1");
    ASSERT_TRUE(
        r.clock.give(Command{r.clock.step(), Action::fail, "P1", 0.0, FaultKind::trip}).ok());
    r.run_to(600);
    const std::size_t before = r.recorder.events().size();
    std::size_t acknowledged = 0;
    struct Count : PlantListener {
        std::size_t* count;
        void plant_event(const PlantEvent& e) override {
            *count += e.kind == EventKind::alarm_acknowledged ? 1 : 0;
        }
    } count;
    count.count = &acknowledged;
    r.runner.add_listener(&count);
    ASSERT_TRUE(r.clock.give(Command{r.clock.step(), Action::ack, "all", 0.0, {}}).ok());
    r.runner.remove_listener(&count);
    ASSERT_GE(acknowledged, 2u);
    ASSERT_EQ(r.recorder.events().size(), before + 1);
    EXPECT_EQ(r.recorder.events().back().kind, EventKind::alarm_acknowledged);
    EXPECT_EQ(r.text_of(static_cast<int>(before)).data().toString(),
              QStringLiteral("All alarms acknowledged (%1)").arg(acknowledged));

    std::vector<QString> texts;
    for (const auto& event : r.recorder.events()) {
        texts.push_back(event.text);
    }
    EXPECT_EQ(texts[0], QStringLiteral("P1 started"));
    EXPECT_EQ(texts[1], QStringLiteral("Malfunction: P1 trip"));
    EXPECT_NE(
        std::find(texts.begin(), texts.end(),
                  QStringLiteral("Alarm P1-NOFLOW raised: P1 commanded to run but gives no flow")),
        texts.end());
}

}  // namespace
