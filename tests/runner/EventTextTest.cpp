// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The events as the runner tells them: the command each carries, the parts
// of a command that changed several alarms, whether a line was logged, and
// the words each is told in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "display/Graphics.h"
#include "display/Text1252.h"
#include "model/Alarm.h"
#include "runner/EventText.h"
#include "runner/PlantRunner.h"
#include "tests/RunnerHelpers.h"
#include "tests/TestLog.h"

namespace {

// Runs one scripted exercise of 1600 steps and checks the events told during it: their kind, step,
// command, part numbers and wording. Told sets the alarms, adds the listener, schedules the
// commands and then advances, so the run is over before a test body starts and the tests pick from
// what Heard has collected. The listener has to be added before the advance, or the run would go
// unrecorded. One test also builds a second runner on a RefusingSink, to set a line that was not
// taken beside one that was.
class Heard final : public PlantListener {
  public:
    void plant_event(const PlantEvent& event) override { events.push_back(event); }
    // The events of `kind`, in the order told.
    std::vector<PlantEvent> of(EventKind kind) const {
        std::vector<PlantEvent> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                     [kind](const PlantEvent& e) { return e.kind == kind; });
        return found;
    }
    std::vector<PlantEvent> events;
};

// A sink that takes no line.
class RefusingSink final : public LogSink {
  public:
    std::string date_time_text() const override { return "12/14/26  10:00:00"; }
    // This false is what has to reach the event as `logged` false.
    bool write_line(std::string_view /*line*/) override { return false; }
    bool good() const override { return false; }
    int error() const override { return 28; }
};

// Written out rather than read from the definitions, so a changed message of F1-DIRTY in
// default_alarms() fails the tests that use it.
const std::string kDirty = "F1 dirty: backflush due";

// The pump tripped at 1000 raises its alarms; one ack of all answers them
// and the filter's; a shelving runs out by itself; the instructor starts
// and repairs malfunctions.
class Told : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runner.set_alarms(default_alarms()).ok());
        runner.add_listener(&heard);
        // The order matters: the alarms get 200 steps after the trip to be raised before the ack,
        // and the shelving at 1400 has room to run out before 1600. When "repair:all" comes at
        // 1320, V2 and V4 are already repaired and the trip of P1 is not.
        schedule(runner, {"0:open:P1", "100:fail:V2:leak:0.25", "120:fail:V4:stuck",
                          "1000:fail:P1:trip", "1200:ack:all", "1300:repair:V2:leak",
                          "1310:repair:V4", "1320:repair:all", "1400:shelve:F1-DIRTY:10"});
        runner.advance(1600);
    }
    // heard is declared after runner and so is destroyed first; without this the runner would be
    // left with a pointer to a dead listener.
    void TearDown() override { runner.remove_listener(&heard); }

    // canvas and log stand above runner because its constructor takes both, and they must outlive
    // it.
    NullGraphics canvas;
    TestLog log;
    PlantRunner runner{canvas, {}, log.sink()};
    Heard heard;
};

TEST_F(Told, OneAckOfEveryAlarmIsOneCommandInPartsEachWithItsOwnWords) {
    std::vector<PlantEvent> acks = heard.of(EventKind::alarm_acknowledged);
    ASSERT_GE(acks.size(), 2u) << "the trip and the filter should have raised several alarms";
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < acks.size(); ++i) {
        const PlantEvent& e = acks[i];
        SCOPED_TRACE(e.target);
        EXPECT_EQ(e.step, 1200u);
        ASSERT_TRUE(e.command.has_value());
        EXPECT_EQ(*e.command, command("1200:ack:all"));
        // Parts count from 0 and `parts` is the total, so with three alarms the events are 0, 1
        // and 2 of 3, and the first alone opens the entry.
        EXPECT_EQ(e.part, i);
        EXPECT_EQ(e.parts, acks.size());
        EXPECT_EQ(e.opens_entry(), i == 0);
        const std::string message =
            runner.alarms().definitions()[runner.alarms().find(e.target).value()].message;
        EXPECT_EQ(event_text(e), "Alarm " + e.target + " acknowledged: " + message);
        tags.push_back(e.target);
    }
    EXPECT_NE(std::find(tags.begin(), tags.end(), "P1-NOFLOW"), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "F1-DIRTY"), tags.end());
    // entry_words speaks for the whole command where event_text speaks for one alarm: three parts
    // give "All alarms acknowledged (3)".
    EXPECT_EQ(english_text(entry_words(acks[0])),
              "All alarms acknowledged (" + std::to_string(acks.size()) + ")");
}

TEST_F(Told, ThePlantsOwnChangesCarryNoCommandAndSayWhatChanged) {
    const std::vector<PlantEvent> raised = heard.of(EventKind::alarm_raised);
    ASSERT_FALSE(raised.empty());
    for (const PlantEvent& e : raised) {
        // This holds even for the alarms that follow the commanded trip: the command caused the
        // malfunction, while the plant raised the alarm.
        EXPECT_FALSE(e.command.has_value()) << e.target;
        EXPECT_EQ(e.parts, 1u);
    }
    const auto dirty = std::find_if(raised.begin(), raised.end(),
                                    [](const PlantEvent& e) { return e.target == "F1-DIRTY"; });
    ASSERT_NE(dirty, raised.end());
    EXPECT_EQ(event_text(*dirty), "Alarm F1-DIRTY raised: " + kDirty);

    const std::vector<PlantEvent> cleared = heard.of(EventKind::alarm_cleared);
    ASSERT_FALSE(cleared.empty());
    // Just the start is compared, as the test does not fix which alarm clears first.
    EXPECT_TRUE(event_text(cleared[0]).starts_with("Alarm " + cleared[0].target + " cleared: "));

    // Shelved by a command for 10 s, back by itself 50 steps on.
    const std::vector<PlantEvent> shelved = heard.of(EventKind::alarm_shelved);
    const std::vector<PlantEvent> back = heard.of(EventKind::alarm_unshelved);
    ASSERT_EQ(shelved.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(shelved[0].command, command("1400:shelve:F1-DIRTY:10"));
    EXPECT_EQ(event_text(shelved[0]), "Alarm F1-DIRTY shelved for 10 s: " + kDirty);
    // 10 s are 50 steps of 0.2 s, so the shelving of step 1400 ends at 1450.
    EXPECT_EQ(back[0].step, 1450u);
    EXPECT_FALSE(back[0].command.has_value());
    EXPECT_EQ(event_text(back[0]), "Alarm F1-DIRTY unshelved: " + kDirty);
}

TEST_F(Told, MalfunctionsAndRepairsSayWhatTheyDid) {
    struct Case {
        EventKind kind;
        std::uint64_t step;
        const char* text;
    };
    std::vector<std::string> texts;
    for (const PlantEvent& e : heard.events) {
        if (e.kind == EventKind::malfunction || e.kind == EventKind::repair) {
            ASSERT_TRUE(e.command.has_value());
            // A scheduled command keeps its own step, and the event is told at that same step.
            EXPECT_EQ(e.command->step, e.step);
            texts.push_back(std::to_string(e.step) + " " + event_text(e));
        }
    }
    // The whole list is compared, so an extra, missing or reordered event fails. The three repairs
    // show the three forms: one kind of malfunction, a whole component, and everything.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "100 Malfunction: V2 leak 0.25", "120 Malfunction: V4 stuck",
                         "1000 Malfunction: P1 trip", "1300 Repaired: V2 leak", "1310 Repaired: V4",
                         "1320 Repaired: every malfunction"}));
}

TEST_F(Told, CommandsCarryTheirLineAndWhetherItWasLogged) {
    const std::vector<PlantEvent> commands = heard.of(EventKind::command);
    // P1's start is the one event of this kind, since malfunctions, repairs, acknowledgements and
    // shelving are told under kinds of their own.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, command("0:open:P1"));
    EXPECT_TRUE(commands[0].logged);
    EXPECT_EQ(event_text(commands[0]), "P1 started");
    EXPECT_NE(log.content().find(commands[0].log_line), std::string::npos);

    const std::vector<PlantEvent> backflush = heard.of(EventKind::backflush);
    // A backflush starts with three valve commands and ends with three, so the count is a multiple
    // of 3 even if the run stops between the two.
    ASSERT_EQ(backflush.size() % 3, 0u);
    ASSERT_FALSE(backflush.empty());
    for (const PlantEvent& e : backflush) {
        // These commands are not in the schedule; the filter gives them itself, and the event
        // still carries them.
        ASSERT_TRUE(e.command.has_value());
        EXPECT_EQ(e.command->target, e.target);
        EXPECT_EQ(e.command->step, e.step);
        EXPECT_TRUE(e.logged);
    }

    // A sink that takes nothing: the line is still told, as not logged.
    RefusingSink refusing;
    PlantRunner other(canvas, {}, &refusing);
    Heard told;
    other.add_listener(&told);
    ASSERT_TRUE(other.give(command("0:open:V1")).ok());
    // told is destroyed before other, so it has to be taken off first.
    other.remove_listener(&told);
    ASSERT_EQ(told.events.size(), 1u);
    EXPECT_FALSE(told.events[0].logged);
    EXPECT_FALSE(told.events[0].log_line.empty());
}

TEST_F(Told, EveryWordingIsAListedPatternWithItsPlacesFilled) {
    const std::span<const char* const> patterns = event_patterns();
    for (const PlantEvent& e : heard.events) {
        for (const EventWords& words : {event_words(e), entry_words(e)}) {
            // The string_view makes find compare the characters; two plain pointers would be
            // compared by address.
            EXPECT_NE(std::find(patterns.begin(), patterns.end(), std::string_view(words.pattern)),
                      patterns.end())
                << words.pattern;
            const std::string text = english_text(words);
            // A '%' left in the text would be a place not filled, so no inserted name, number or
            // message may contain one either.
            EXPECT_EQ(text.find('%'), std::string::npos) << text;
        }
    }
}

}  // namespace
