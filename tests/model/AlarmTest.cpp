// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Alarms through the runner: raised when their limit and on-delay say, the
// deadband against chattering, the states that acknowledging, returning and
// shelving move them through, the default set against the malfunctions and
// a normal run, and exact replay through snapshots, backtracks and speeds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/Graphics.h"
#include "model/Snapshot.h"
#include "model/Steg.h"
#include "runner/PlantRunner.h"
#include "tests/RunnerHelpers.h"

namespace {

// Hears the alarm events, as "step kind tag".
struct AlarmLog : PlantListener {
    std::vector<PlantEvent> events;
    void plant_event(const PlantEvent& event) override {
        if (is_alarm_event(event.kind)) {
            events.push_back(event);
        }
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const PlantEvent& e : events) {
            out.push_back(std::to_string(e.step) + " " + std::string(event_kind_name(e.kind)) +
                          " " + e.target + " " +
                          (e.command ? command_text(*e.command) : std::string()));
        }
        return out;
    }
    // The steps of the events of `kind` for `tag`.
    std::vector<std::uint64_t> steps(EventKind kind, const std::string& tag) const {
        std::vector<std::uint64_t> out;
        for (const PlantEvent& e : events) {
            if (e.kind == kind && e.target == tag) {
                out.push_back(e.step);
            }
        }
        return out;
    }
    // The tags raised at or after `from`, each once, in order of raising.
    std::vector<std::string> raised_since(std::uint64_t from) const {
        std::vector<std::string> out;
        for (const PlantEvent& e : events) {
            if (e.kind == EventKind::alarm_raised && e.step >= from &&
                std::find(out.begin(), out.end(), e.target) == out.end()) {
                out.push_back(e.target);
            }
        }
        return out;
    }
};

struct Fixture : testing::Test {
    NullGraphics canvas;
};

// A runner with `alarms` and a log of their events.
struct Plant {
    PlantRunner runner;
    AlarmLog heard;
    Plant(Graphics& canvas, std::vector<AlarmDefinition> alarms)
        : runner(canvas, {.keep_history = false, .keep_backtrack = true}) {
        const Status defined = runner.set_alarms(std::move(alarms));
        EXPECT_TRUE(defined.ok()) << defined.message();
        runner.add_listener(&heard);
    }
    ~Plant() { runner.remove_listener(&heard); }
};

AlarmDefinition on_value(std::string value, AlarmSide side, double limit, double on_delay,
                         double deadband = 0.0) {
    AlarmDefinition d;
    d.tag = "TEST";
    d.value = std::move(value);
    d.side = side;
    d.limit = limit;
    d.on_delay = on_delay;
    d.deadband = deadband;
    d.message = "test";
    return d;
}

struct RaiseCase {
    const char* what;
    AlarmDefinition alarm;
    std::vector<std::string> commands;
};

using Alarms = Fixture;

// For each case the first step at which the watched value has been beyond
// the limit for the on-delay's steps and one more is found from a run
// without alarms; the alarm must be raised after exactly that step.
TEST_F(Alarms, AreRaisedAtTheStepTheirLimitAndOnDelaySayAndNotBefore) {
    const std::vector<RaiseCase> cases = {
        {"pump speed, no delay", on_value("P1.speed", AlarmSide::high, 0.55, 0.0), {"0:open:P1"}},
        {"pump speed, 2 s", on_value("P1.speed", AlarmSide::high, 0.55, 2.0), {"0:open:P1"}},
        {"N3 high, 1 s", on_value("N3.tryck", AlarmSide::high, 8.0, 1.0), {"0:open:P1"}},
        {"cooling flow low after a trip, 4 s",
         on_value("VX1.flode", AlarmSide::low, 5.0, 4.0),
         {"0:open:P1", "600:fail:P1:trip"}},
        {"filter dirty, 0.4 s", on_value("F1.vpos", AlarmSide::low, 0.6, 0.4), {"0:open:P1"}},
    };
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference: the value's own steps, without alarms.
        PlantRunner reference(canvas, {.keep_history = false, .keep_backtrack = false});
        schedule(reference, c.commands);
        const auto held_steps =
            static_cast<std::uint64_t>(std::llround(c.alarm.on_delay * kStepsPerSecond)) + 1;
        std::uint64_t held = 0;
        std::uint64_t expected = 0;
        for (int i = 0; i < 3000 && expected == 0; ++i) {
            reference.advance(1);
            const double v = value(reference, c.alarm.value);
            const bool beyond =
                c.alarm.side == AlarmSide::high ? v > c.alarm.limit : v < c.alarm.limit;
            held = beyond ? held + 1 : 0;
            if (held == held_steps) {
                expected = reference.step();
            }
        }
        ASSERT_NE(expected, 0u) << "the value never crossed the limit";
        Plant plant(canvas, {c.alarm});
        schedule(plant.runner, c.commands);
        plant.runner.advance(expected - 1);
        EXPECT_TRUE(plant.heard.events.empty()) << "raised before its step";
        plant.runner.advance(1);
        EXPECT_EQ(plant.heard.steps(EventKind::alarm_raised, "TEST"),
                  std::vector<std::uint64_t>{expected});
        EXPECT_EQ(plant.runner.alarms().statuses()[0].state, AlarmState::active);
    }
}

// VX1's flow wavers step by step about its mean: an alarm at the mean
// without a deadband chatters, one with a deadband wider than the wavering
// is raised once and stays.
TEST_F(Alarms, ADeadbandStopsChatteringAboutTheLimit) {
    PlantRunner probe(canvas, {.keep_history = false, .keep_backtrack = false});
    schedule(probe, {"0:open:P1"});
    probe.advance(400);
    const double mean = value(probe, "VX1.flode");
    std::size_t raised_without = 0;
    std::size_t raised_with = 0;
    for (double deadband : {0.0, 30.0}) {
        Plant plant(canvas, {on_value("VX1.flode", AlarmSide::high, mean, 0.0, deadband)});
        schedule(plant.runner, {"0:open:P1"});
        plant.runner.advance(400 + 300);  // before the first backflush
        (deadband == 0.0 ? raised_without : raised_with) =
            plant.heard.steps(EventKind::alarm_raised, "TEST").size();
    }
    EXPECT_GT(raised_without, 10u);
    EXPECT_EQ(raised_with, 1u);
}

// F1-DIRTY through its states: raised, acknowledged, cleared (normal, as it
// was acknowledged); raised again, cleared unacknowledged (returned), then
// acknowledged (normal). Shelved, it is normal and silent until its time
// ends, and is raised anew afterwards.
TEST_F(Alarms, AcknowledgeReturnAndShelveMoveTheStates) {
    Plant plant(canvas, default_alarms());
    PlantRunner& r = plant.runner;
    const std::size_t dirty = r.alarms().find("F1-DIRTY").value();
    const auto state = [&] { return r.alarms().statuses()[dirty].state; };
    const auto advance_until = [&](EventKind kind) {
        const std::size_t before = plant.heard.steps(kind, "F1-DIRTY").size();
        for (int i = 0; i < 5000 && plant.heard.steps(kind, "F1-DIRTY").size() == before; ++i) {
            r.advance(1);
        }
        ASSERT_GT(plant.heard.steps(kind, "F1-DIRTY").size(), before);
    };
    schedule(r, {"0:open:P1"});
    advance_until(EventKind::alarm_raised);
    EXPECT_EQ(state(), AlarmState::active);
    ASSERT_TRUE(r.give(command("0:ack:F1-DIRTY")).ok());
    EXPECT_EQ(state(), AlarmState::acknowledged);
    EXPECT_EQ(plant.heard.events.back().kind, EventKind::alarm_acknowledged);
    EXPECT_EQ(plant.heard.events.back().command,
              command(std::to_string(r.step()) + ":ack:F1-DIRTY"));
    advance_until(EventKind::alarm_cleared);
    EXPECT_EQ(state(), AlarmState::normal);

    advance_until(EventKind::alarm_raised);
    advance_until(EventKind::alarm_cleared);
    EXPECT_EQ(state(), AlarmState::returned);
    ASSERT_TRUE(r.give(command("0:ack:all")).ok());
    EXPECT_EQ(state(), AlarmState::normal);
    EXPECT_EQ(plant.heard.events.back().kind, EventKind::alarm_acknowledged);

    advance_until(EventKind::alarm_raised);
    ASSERT_TRUE(r.give(command("0:shelve:F1-DIRTY:600")).ok());
    const std::uint64_t shelved = r.step();
    EXPECT_EQ(state(), AlarmState::normal);
    EXPECT_EQ(plant.heard.events.back().kind, EventKind::alarm_shelved);
    const std::size_t heard = plant.heard.events.size();
    r.advance(600 * 5 - 1);
    EXPECT_EQ(plant.heard.events.size(), heard) << "a shelved alarm changed";
    r.advance(1);
    EXPECT_EQ(plant.heard.steps(EventKind::alarm_unshelved, "F1-DIRTY"),
              std::vector<std::uint64_t>{shelved + 3000});
    advance_until(EventKind::alarm_raised);

    EXPECT_FALSE(r.give(command("0:ack:NO-SUCH")).ok());
    EXPECT_FALSE(r.schedule(command("99999:shelve:NO-SUCH:10")).ok());
}

struct MalfunctionCase {
    const char* fault;  // the fail command's rest, given after step 3000
    const char* tag;    // the alarm that must be raised
    double within;      // plant seconds after the fault
};

// The default alarms against each malfunction of a plant running normally
// (pump started at 0, the fault at step 3000, ten minutes on): the alarm
// named is raised within the time stated. The times that span a backflush
// cycle (about 170 s) are those of faults only a command shows, which the
// automatic backflush gives V2, V4 and V5.
TEST_F(Alarms, EachMalfunctionRaisesItsAlarmWithinTheStatedTime) {
    const std::vector<MalfunctionCase> cases = {
        {"P1:trip", "P1-NOFLOW", 15},
        {"P1:trip", "VX1-LOWFLOW", 30},
        {"P1:worn:0.2", "VX1-LOWFLOW", 40},
        {"VX1:fouling:0.5", "VX1-DP", 15},
        {"VX1:fouling:0.7", "VX1-DP", 180},
        {"F1:nobackflush", "F1-NOFLUSH", 180},
        {"F1:nobackflush", "N3-HIGH", 200},
        {"F1:fouling:3", "F1-DIRTY", 120},  // a normal cycle takes 160 s
        {"V4:leak:0.05", "V4-PASSING", 5},
        {"V5:leak:0.05", "V5-PASSING", 5},
        {"V2:leak:0.05", "V2-PASSING", 180},
        {"V2:stuck", "V2-DEVIATION", 180},
        {"V4:stuck", "V4-DEVIATION", 180},
        {"V5:stuck", "V5-DEVIATION", 180},
        {"V2:slow:2", "V2-DEVIATION", 180},
        {"V4:slow:2", "V4-DEVIATION", 180},
        {"V5:slow:2", "V5-DEVIATION", 180},
    };
    for (const MalfunctionCase& c : cases) {
        SCOPED_TRACE(c.fault);
        Plant plant(canvas, default_alarms());
        schedule(plant.runner, {"0:open:P1", std::string("3000:fail:") + c.fault});
        plant.runner.advance(3000 + static_cast<std::uint64_t>(c.within * kStepsPerSecond));
        const auto raised = plant.heard.raised_since(3001);
        EXPECT_NE(std::find(raised.begin(), raised.end(), c.tag), raised.end())
            << c.tag << " not raised within " << c.within << " s";
    }
}

// A valve at rest is not looked at until the plant is acted on. Acted on
// through the runner's circuit rather than by commands (V5 stuck, then
// commanded open, between two steps), the alarms see it all the same: V5's
// deviation is raised at the step it is when the same is given as commands.
TEST_F(Alarms, APlantChangedThroughItsCircuitIsLookedAtAnew) {
    Plant by_command(canvas, default_alarms());
    schedule(by_command.runner, {"0:open:P1", "100:fail:V5:stuck", "100:open:V5"});
    by_command.runner.advance(200);
    const auto expected = by_command.heard.steps(EventKind::alarm_raised, "V5-DEVIATION");
    ASSERT_EQ(expected.size(), 1u);

    Plant direct(canvas, default_alarms());
    schedule(direct.runner, {"0:open:P1"});
    direct.runner.advance(100);
    direct.runner.circuit().v5->set_stuck(true);
    direct.runner.circuit().v5->open();
    direct.runner.advance(100);
    EXPECT_EQ(direct.heard.steps(EventKind::alarm_raised, "V5-DEVIATION"), expected);
}

// The malfunctions the values cannot tell from normal operation: instrument
// faults change only what a label shows, a leak of an open valve passes
// less than the valve does anyway, a stuck valve nobody commands stays
// where it should be. Ten minutes of each raise nothing but F1-DIRTY.
TEST_F(Alarms, MalfunctionsTheValuesCannotShowRaiseNothingButTheFilters) {
    for (const char* fault : {"N3.tryck:frozen", "VX1.flode:bias:-20", "P1.flode:frozen",
                              "V1:leak:0.5", "V1:stuck", "V3:stuck", "V3:slow:4"}) {
        SCOPED_TRACE(fault);
        Plant plant(canvas, default_alarms());
        schedule(plant.runner, {"0:open:P1", std::string("3000:fail:") + fault});
        plant.runner.advance(6000);
        EXPECT_EQ(plant.heard.raised_since(0), std::vector<std::string>{"F1-DIRTY"});
    }
}

TEST_F(Alarms, ANormalRunOfTwoHoursRaisesNoneButTheFilters) {
    Plant plant(canvas, default_alarms());
    schedule(plant.runner, {"0:open:P1"});
    plant.runner.advance(2 * 3600 * kStepsPerSecond);
    EXPECT_EQ(plant.heard.raised_since(0), std::vector<std::string>{"F1-DIRTY"});
    // The backflush cycles every 170 s or so: F1-DIRTY comes and goes with each.
    EXPECT_GT(plant.heard.steps(EventKind::alarm_raised, "F1-DIRTY").size(), 35u);
}

// A run with alarms in every state: active, acknowledged, returned,
// shelved, and counting an on-delay.
std::vector<std::string> busy_commands() {
    return {"0:open:P1",
            "2000:fail:V4:leak:0.05",
            "2030:ack:V4-PASSING",
            "2100:fail:P1:trip",
            "2180:ack:all",
            "2200:repair:P1",
            "2201:open:P1",
            "2300:shelve:F1-DIRTY:100",
            "2350:fail:VX1:fouling:0.5"};
}

TEST_F(Alarms, SnapshotsAndBacktrackCarryTheStates) {
    Plant first(canvas, default_alarms());
    schedule(first.runner, busy_commands());
    first.runner.advance(2400);
    const snapshot::PlantState state = first.runner.capture();
    ASSERT_FALSE(state.alarms.empty());
    const std::string text = snapshot::to_text(state);
    EXPECT_EQ(text.rfind("morvika-snapshot 3\n", 0), 0u);
    const auto read = snapshot::from_text(text);
    ASSERT_TRUE(read.ok()) << read.status().message();
    EXPECT_EQ(read->alarms, state.alarms);

    NullGraphics other;
    Plant second(other, default_alarms());
    second.runner.restore(*read);
    EXPECT_EQ(second.runner.alarms().statuses(), first.runner.alarms().statuses());
    const std::size_t before = first.heard.events.size();
    first.runner.advance(1500);
    second.runner.advance(1500);
    const std::vector<std::string> all = first.heard.lines();
    const std::vector<std::string> after(all.begin() + static_cast<std::ptrdiff_t>(before),
                                         all.end());
    EXPECT_FALSE(after.empty());
    EXPECT_EQ(second.heard.lines(), after);

    // Back to the point at step 2400 (a multiple of 150): the same events again.
    const auto& points = first.runner.backtrack_points();
    std::size_t index = 0;
    while (index < points.size() && points[index].step != 2400) {
        ++index;
    }
    ASSERT_LT(index, points.size());
    first.runner.backtrack_to(index);
    EXPECT_EQ(first.runner.capture().alarms, state.alarms);
    first.heard.events.clear();
    first.runner.advance(1500);
    EXPECT_EQ(first.heard.lines(), after);

    // Without alarms away from rest the snapshot stays at version 1.
    first.runner.reset();
    EXPECT_EQ(snapshot::to_text(first.runner.capture()).rfind("morvika-snapshot 1\n", 0), 0u);
}

// The same commands give the same alarm events whether the plant takes a
// step at a time (x1), fifty (x50) or the whole run at once (headless).
TEST_F(Alarms, TheSameCommandsGiveTheSameEventsAtEverySpeed) {
    std::vector<std::vector<std::string>> runs;
    for (std::uint64_t per_call : {1u, 50u, 6000u}) {
        Plant plant(canvas, default_alarms());
        schedule(plant.runner, busy_commands());
        for (std::uint64_t done = 0; done < 6000; done += per_call) {
            plant.runner.advance(per_call);
        }
        runs.push_back(plant.heard.lines());
    }
    EXPECT_GT(runs[0].size(), 10u);
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
}

// The alarms as Alarm.h states them, worked out for every alarm after
// every step without skipping any: what AlarmSet's quick look at the
// quiet alarms must agree with.
struct ReferenceAlarms : PlantListener {
    const PlantRunner& runner;
    std::vector<AlarmDefinition> alarms;
    std::vector<AlarmStatus> statuses;
    std::vector<std::string> lines;  // "step kind tag"

    ReferenceAlarms(const PlantRunner& r, std::vector<AlarmDefinition> definitions)
        : runner(r), alarms(std::move(definitions)), statuses(alarms.size()) {}

    double read(const std::string& name) const { return value(runner, name); }
    void note(std::uint64_t step, EventKind kind, std::size_t i) {
        lines.push_back(std::to_string(step) + " " + std::string(event_kind_name(kind)) + " " +
                        alarms[i].tag);
    }
    static bool beyond(AlarmSide side, double x, double limit) {
        return side == AlarmSide::high ? x > limit : x < limit;
    }
    void plant_stepped(std::uint64_t step) override {
        const double dt = steglangd(kTickIntervalMs);
        for (std::size_t i = 0; i < alarms.size(); ++i) {
            const AlarmDefinition& d = alarms[i];
            AlarmStatus& s = statuses[i];
            if (s.shelved_until != 0) {
                if (step < s.shelved_until) {
                    continue;
                }
                s.shelved_until = 0;
                note(step, EventKind::alarm_unshelved, i);
            }
            const bool raised =
                s.state == AlarmState::active || s.state == AlarmState::acknowledged;
            const bool gate =
                d.gate.value.empty() || beyond(d.gate.side, read(d.gate.value), d.gate.limit);
            auto delay = static_cast<std::uint32_t>(std::llround(d.on_delay / dt)) + 1;
            bool holds = false;
            bool clears = false;
            if (d.source == AlarmSource::valve_deviation) {
                holds = gate &&
                        std::fabs(read(d.value + ".set_vpos") - read(d.value + ".vpos")) > d.limit;
                clears = !holds;
                delay += static_cast<std::uint32_t>(std::ceil(1.0 / (read(d.value + ".gt") * dt)));
            } else {
                double x = read(d.value);
                if (!d.minus.empty()) {
                    x -= read(d.minus);
                }
                if (d.magnitude) {
                    x = std::fabs(x);
                }
                holds = gate && beyond(d.side, x, d.limit);
                const bool high = d.side == AlarmSide::high;
                clears = !gate || (high ? x < d.limit - d.deadband : x > d.limit + d.deadband);
            }
            if (raised) {
                if (clears) {
                    s.state =
                        s.state == AlarmState::active ? AlarmState::returned : AlarmState::normal;
                    s.since = s.state == AlarmState::normal ? 0 : s.since;
                    note(step, EventKind::alarm_cleared, i);
                }
            } else if (holds) {
                if (++s.held >= delay) {
                    s = {AlarmState::active, 0, step, 0};
                    note(step, EventKind::alarm_raised, i);
                }
            } else {
                s.held = 0;
            }
        }
    }
    void acknowledge_all(std::uint64_t step) {
        for (std::size_t i = 0; i < alarms.size(); ++i) {
            AlarmStatus& s = statuses[i];
            if (s.state == AlarmState::active) {
                s.state = AlarmState::acknowledged;
            } else if (s.state == AlarmState::returned) {
                s = {AlarmState::normal, s.held, 0, s.shelved_until};
            } else {
                continue;
            }
            note(step, EventKind::alarm_acknowledged, i);
        }
    }
    void shelve(std::size_t i, std::uint64_t step, std::uint64_t steps) {
        statuses[i] = {AlarmState::normal, 0, 0, step + steps};
        note(step, EventKind::alarm_shelved, i);
    }
};

AlarmDefinition shaped(std::string tag, AlarmSource source, std::string value, std::string minus,
                       bool magnitude, AlarmSide side, double limit, double deadband,
                       double on_delay, AlarmGate gate = {}) {
    return {
        std::move(tag), source,   std::move(value), std::move(minus),      magnitude, side, limit,
        deadband,       on_delay, std::move(gate),  AlarmPriority::medium, "test",    "",   ""};
}

// Alarms of every shape (a side, a magnitude either side, a difference, a
// gate on a number or on a flag, a flag as the value or the minus, a
// valve's deviation with a limit, with none and always, a limit that always
// holds) on a plant driven through
// its backflushes, a closed and reopened valve, malfunctions,
// acknowledgements, a shelving and a restore: the runner's alarm events
// are those of the reference, step by step.
TEST_F(Alarms, QuietAlarmsLeftOutOfAStepWouldNotHaveChanged) {
    using S = AlarmSide;
    using A = AlarmSource;
    const AlarmGate pump{"P1.set_speed", S::high, 0.5};
    const std::vector<AlarmDefinition> alarms = {
        shaped("HIGH", A::value, "N3.tryck", "", false, S::high, 8.0, 1.0, 0.4),
        shaped("LOW", A::value, "VX1.flode", "", false, S::low, 12.5, 0.1, 0.0),
        shaped("MAG-HIGH", A::value, "V2.flode", "", true, S::high, 0.5, 0.2, 0.2,
               {"V2.vpos", S::low, 0.5}),
        shaped("MAG-LOW", A::value, "V4.flode", "", true, S::low, 1.0, 0.5, 0.0),
        shaped("DIFF", A::value, "N3.tryck", "N4.tryck", false, S::high, 1.65, 0.02, 0.0),
        shaped("DIFF-GATED", A::value, "N3.tryck", "N4.tryck", false, S::low, 1.6, 0.0, 0.0, pump),
        shaped("FLAG-GATE", A::value, "F1.vpos", "", false, S::low, 0.7, 0.0, 1.0,
               {"F1.autorens", S::low, 0.5}),
        shaped("FLAG-VALUE", A::value, "F1.autorens", "", false, S::high, 0.5, 0.0, 0.0),
        shaped("FLAG-MINUS", A::value, "F1.vpos", "F1.autorens", false, S::high, 0.3, 0.0, 0.0),
        shaped("DEV", A::valve_deviation, "V4", "", false, S::high, 0.01, 0.0, 0.0),
        shaped("DEV-GATED", A::valve_deviation, "V5", "", false, S::high, 0.01, 0.0, 0.4, pump),
        // Any deviation at all, and one that always holds: the quick look at
        // a valve's command and opening as bits, and as numbers.
        shaped("DEV-ANY", A::valve_deviation, "V3", "", false, S::high, 0.0, 0.0, 0.0),
        shaped("DEV-ALWAYS", A::valve_deviation, "V1", "", false, S::high, -0.5, 0.0, 0.0),
        shaped("RAISED-GATED", A::value, "VX1.flode", "", false, S::high, 12.6, 0.05, 0.0, pump),
        shaped("ALWAYS", A::value, "N3.tryck", "", true, S::high, -1.0, 0.0, 0.0),
    };
    Plant plant(canvas, alarms);
    PlantRunner& r = plant.runner;
    ReferenceAlarms reference(r, alarms);
    r.add_listener(&reference);
    schedule(r,
             {"0:open:P1", "1500:close:V1", "1600:open:V1", "1700:fail:V4:slow:5",
              "1700:fail:V5:stuck", "2000:fail:V4:leak:0.05", "2100:fail:P1:trip", "2200:repair:P1",
              "2201:open:P1", "2350:fail:VX1:fouling:0.5", "2600:fail:V3:stuck", "2610:close:V3"});
    const std::size_t high = r.alarms().find("HIGH").value();
    snapshot::PlantState kept;
    for (std::uint64_t step = 0; step < 4000; ++step) {
        r.advance(1);
        if (step % 700 == 699) {
            ASSERT_TRUE(r.give(command("0:ack:all")).ok());
            reference.acknowledge_all(r.step());
        }
        if (step == 2299) {
            ASSERT_TRUE(r.give(command("0:shelve:HIGH:30")).ok());
            reference.shelve(high, r.step(), 150);
        }
        if (step == 2499) {
            kept = r.capture();
        }
        if (step == 3199) {
            // Back to step 2500, the reference with the states kept then.
            r.restore(kept);
            reference.statuses = r.alarms().statuses();
        }
    }
    r.remove_listener(&reference);
    std::vector<std::string> heard;
    for (const PlantEvent& e : plant.heard.events) {
        heard.push_back(std::to_string(e.step) + " " + std::string(event_kind_name(e.kind)) + " " +
                        e.target);
    }
    EXPECT_GT(heard.size(), 100u);
    for (const AlarmDefinition& alarm : alarms) {
        EXPECT_FALSE(plant.heard.steps(EventKind::alarm_raised, alarm.tag).empty()) << alarm.tag;
    }
    EXPECT_EQ(heard, reference.lines);
}

// On-delays counted around their end: V1 closed, then opened again (the
// condition breaking) at every step about the end of the count, then
// closed again (holding again); alarms on its opening with a gate on a
// number (the pump commanded, stopped for a step while it counts), on a
// flag, none, and on its deviation, whose delay changes with a travel
// constant set while it counts; one shelved in the middle of its count. Every step, every count and
// state equals the reference's; a snapshot kept in the middle of the counts, restored, gives the
// same events again.
TEST_F(Alarms, OnDelaysEndAsCountedStepByStep) {
    using S = AlarmSide;
    using A = AlarmSource;
    const std::vector<AlarmDefinition> alarms = {
        shaped("LOW", A::value, "V1.vpos", "", false, S::low, 0.5, 0.0, 1.0),
        shaped("LOW-GATED", A::value, "V1.vpos", "", false, S::low, 0.5, 0.0, 1.0,
               {"P1.set_speed", S::high, 0.5}),
        shaped("LOW-FLAG-GATE", A::value, "V1.vpos", "", false, S::low, 0.5, 0.0, 1.0,
               {"F1.autorens", S::high, 0.5}),
        shaped("DEV", A::valve_deviation, "V1", "", false, S::high, 0.01, 0.0, 0.4),
        shaped("SHELVED", A::value, "V1.vpos", "", false, S::low, 0.5, 0.0, 1.6),
    };
    struct Case {
        std::uint64_t reopen;  // steps after closing
        std::uint64_t reclose;
        const char* gt;   // V1's travel constant set 3 steps after closing, or none
        bool gate_break;  // the pump stopped 5 steps after closing, started again
    };
    std::vector<Case> cases;
    for (std::uint64_t reopen = 4; reopen <= 20; ++reopen) {
        cases.push_back({reopen, 1, nullptr, false});
        cases.push_back({reopen, 3, reopen % 2 == 0 ? "0.25" : "1", reopen % 3 == 0});
    }
    std::size_t raised_cases = 0;
    std::size_t quiet_cases = 0;
    for (const Case& c : cases) {
        const std::string what = "reopened after " + std::to_string(c.reopen) + ", closed " +
                                 std::to_string(c.reclose) + " later" +
                                 (c.gt ? std::string(", gt ") + c.gt : std::string()) +
                                 (c.gate_break ? ", gate broken" : "");
        SCOPED_TRACE(what);
        constexpr std::uint64_t kClose = 10;
        std::vector<std::string> commands = {
            "0:open:P1", std::to_string(kClose) + ":close:V1",
            std::to_string(kClose + c.reopen) + ":open:V1",
            std::to_string(kClose + c.reopen + c.reclose) + ":close:V1"};
        if (c.gt != nullptr) {
            commands.push_back(std::to_string(kClose + 3) + ":gt:V1:" + c.gt);
        }
        if (c.gate_break) {
            commands.push_back(std::to_string(kClose + 5) + ":close:P1");
            commands.push_back(std::to_string(kClose + 6) + ":open:P1");
        }
        Plant plant(canvas, alarms);
        PlantRunner& r = plant.runner;
        ReferenceAlarms reference(r, alarms);
        schedule(r, commands);
        const std::size_t shelved = r.alarms().find("SHELVED").value();
        // Steps to `end`, the shelving and the ack given by hand at their
        // steps; each step's statuses, compared with the reference's while
        // `checking`.
        bool checking = true;
        const auto run_to = [&](std::uint64_t end) {
            std::vector<std::vector<AlarmStatus>> statuses;
            while (r.step() < end) {
                r.advance(1);
                if (r.step() == kClose + 9) {
                    EXPECT_TRUE(r.give(command("0:shelve:SHELVED:1")).ok());
                    reference.shelve(shelved, r.step(), 5);
                }
                if (r.step() == 60) {
                    EXPECT_TRUE(r.give(command("0:ack:all")).ok());
                    reference.acknowledge_all(r.step());
                }
                statuses.push_back(r.alarms().statuses());
                if (checking && statuses.back() != reference.statuses) {
                    ADD_FAILURE() << "statuses differ from the reference's after step " << r.step();
                    checking = false;
                }
            }
            return statuses;
        };
        const std::uint64_t keep = kClose + c.reopen / 2 + 2;
        r.add_listener(&reference);
        const auto before = run_to(keep);
        const snapshot::PlantState kept = r.capture();
        const std::size_t events_kept = plant.heard.events.size();
        const auto after = run_to(90);
        r.remove_listener(&reference);
        EXPECT_EQ(after.back(), reference.statuses);
        const std::vector<std::string> heard = plant.heard.lines();
        ASSERT_EQ(heard.size(), reference.lines.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].substr(0, heard[i].rfind(' ')), reference.lines[i]);
        }
        // Raised in the first count too, or only after closing again.
        (plant.heard.steps(EventKind::alarm_raised, "LOW").size() == 1 ? quiet_cases
                                                                       : raised_cases)++;

        // Restored in the middle of the counts: the same statuses step by
        // step, and the same events.
        checking = false;
        r.restore(kept);
        EXPECT_EQ(r.alarms().statuses(), before.back());
        plant.heard.events.erase(plant.heard.events.begin(), plant.heard.events.end());
        EXPECT_EQ(run_to(90), after);
        const std::vector<std::string> again = plant.heard.lines();
        EXPECT_EQ(again,
                  std::vector<std::string>(heard.begin() + static_cast<std::ptrdiff_t>(events_kept),
                                           heard.end()));
    }
    EXPECT_GT(raised_cases, 0u);
    EXPECT_GT(quiet_cases, 0u);
}

// The one check of the runner, the simulator's --at and a lesson's
// solution: an ack or a shelve must name a tag of the alarms in force.
TEST(AlarmNames, AckAndShelveMustNameATagOfTheAlarms) {
    struct Case {
        const char* command;
        bool with_defaults;  // names a known alarm of default_alarms()
        bool with_none;      // ... of no alarms at all
    };
    const Case cases[] = {
        {"0:ack:F1-DIRTY", true, false},  {"0:shelve:VX1-LOWFLOW:60", true, false},
        {"0:ack:F1-CLEAN", false, false}, {"0:shelve:f1-dirty:60", false, false},
        {"0:ack:all", true, true},        {"0:open:V1", true, true},
        {"0:fail:P1:trip", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names_known_alarm(command(c.command), default_alarms()), c.with_defaults)
            << c.command;
        EXPECT_EQ(names_known_alarm(command(c.command), {}), c.with_none) << c.command;
    }
}

TEST_F(Alarms, DefinitionsAreCheckedAsData) {
    PlantRunner runner(canvas, {});
    AlarmDefinition bad = on_value("N9.tryck", AlarmSide::high, 1.0, 0.0);
    EXPECT_EQ(runner.set_alarms({bad}).message(), "alarm 'TEST': unknown value 'N9.tryck'");
    AlarmDefinition twice = on_value("N3.tryck", AlarmSide::high, 1.0, 0.0);
    EXPECT_EQ(runner.set_alarms({twice, twice}).message(), "alarm 'TEST' is defined twice");
    twice.deadband = -1.0;
    EXPECT_FALSE(runner.set_alarms({twice}).ok());
    EXPECT_TRUE(runner.alarms().empty());
    // A lesson's change: the default set with one limit moved and one alarm added.
    std::vector<AlarmDefinition> lesson = default_alarms();
    lesson[0].limit = 11.0;
    lesson.push_back(on_value("N5.tryck", AlarmSide::high, 1.0, 0.0));
    EXPECT_TRUE(runner.set_alarms(lesson).ok());
    EXPECT_EQ(runner.alarms().definitions().size(), default_alarms().size() + 1);
}

}  // namespace
