// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The straight step of the benchmark against the chain of components: both
// are stepped side by side from the layout's initial state, with the same
// operator commands at the same steps, and must agree to the bit in every
// state value after every step. The chain's values are read through the
// table of plant values, as the snapshots and the CSV read them.

#include "bench/StraightCircuit.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "model/Kretslopp.h"
#include "model/Steg.h"
#include "tests/CircuitValues.h"

namespace {

using straight::StraightCircuit;

// An operator command given to both forms before the step `step`: to the
// pump (valve -1) or to valve V1 + valve.
struct Command {
    int step;
    int valve;
    bool open;
};

struct Scenario {
    const char* name;
    int steps;
    std::vector<Command> commands;
    int backflush_starts;  // how many backflushes the run starts
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name << " (" << s.steps << " steps, " << s.commands.size() << " commands)";
}

void give(Kretslopp& chain, StraightCircuit& k, const Command& c) {
    const std::array<VENTIL*, 5> valves{chain.v1, chain.v2, chain.v3, chain.v4, chain.v5};
    VVS* target = c.valve < 0 ? static_cast<VVS*>(chain.p1) : valves[c.valve];
    double& set = c.valve < 0 ? k.pump_set : k.v[c.valve].set;
    if (c.open) {
        target->open();
        set = 1.0;
    } else {
        target->close();
        set = 0.0;
    }
}

class StraightStep : public ::testing::TestWithParam<Scenario> {};

TEST_P(StraightStep, AgreesWithTheChainToTheBit) {
    const Scenario& s = GetParam();
    NullGraphics surface;
    Kretslopp chain(surface);
    StraightCircuit k;
    const std::array<const NOD*, 8> nodes{chain.n1, chain.n2, chain.n3, chain.n4,
                                          chain.n5, chain.n6, chain.n7, chain.n8};
    int backflush_starts = 0;
    bool filter_reversed = false;
    for (int step = 0; step < s.steps; ++step) {
        for (const Command& c : s.commands) {
            if (c.step == step) {
                give(chain, k, c);
            }
        }
        const bool was_flushing = k.filter_backflush;
        dynamiksteg(chain.first, 0.2);
        straight::straight_step(k, 0.2);
        backflush_starts += !was_flushing && k.filter_backflush;
        filter_reversed = filter_reversed || k.filter_flow < 0.0;

        for (int i = 0; i < 8; ++i) {
            const std::string n = "N" + std::to_string(i + 1);
            ASSERT_EQ(nodes[i]->get_tryck(), k.n[i].pressure) << n << ", step " << step;
            ASSERT_EQ(value(chain, n + ".k_tal"), k.n[i].gain) << n << ", step " << step;
            ASSERT_EQ(value(chain, n + ".i_fak"), k.n[i].integral) << n << ", step " << step;
            ASSERT_EQ(value(chain, n + ".gammalt_summaflode"), k.n[i].previous_inflow)
                << n << ", step " << step;
        }
        for (int i = 0; i < 5; ++i) {
            const std::string v = "V" + std::to_string(i + 1);
            ASSERT_EQ(value(chain, v + ".vpos"), k.v[i].vpos) << v << ", step " << step;
            ASSERT_EQ(value(chain, v + ".set_vpos"), k.v[i].set) << v << ", step " << step;
            ASSERT_EQ(value(chain, v + ".flode"), k.v[i].flow) << v << ", step " << step;
        }
        ASSERT_EQ(value(chain, "P1.speed"), k.pump_speed) << "step " << step;
        ASSERT_EQ(value(chain, "P1.flode"), k.pump_flow) << "step " << step;
        ASSERT_EQ(value(chain, "VX1.flode"), k.exchanger_flow) << "step " << step;
        ASSERT_EQ(value(chain, "F1.vpos"), k.filter_vpos) << "step " << step;
        ASSERT_EQ(value(chain, "F1.flode"), k.filter_flow) << "step " << step;
        ASSERT_EQ(flag(chain, "F1.autorens"), k.filter_backflush) << "step " << step;
        ASSERT_EQ(flag(chain, "F1.bytt"), k.filter_warning_shown) << "step " << step;
    }
    // The run covered what it was meant to: its backflushes, and water
    // running backwards through the filter.
    EXPECT_EQ(backflush_starts, s.backflush_starts);
    EXPECT_TRUE(filter_reversed);
}

constexpr int kPump = -1;

INSTANTIATE_TEST_SUITE_P(Scenarios, StraightStep,
                         ::testing::Values(
                             // The pump started once: fouling, two backflush cycles, recovery.
                             Scenario{"pump_started", 2000, {{0, kPump, true}}, 2},
                             // Stopped and restarted while fouling; the nodes' gains swing.
                             Scenario{"pump_stopped_and_restarted",
                                      2000,
                                      {{0, kPump, true}, {300, kPump, false}, {450, kPump, true}},
                                      2},
                             // The operator opens the bypass and the flush line and closes main
                             // valves: water runs backwards through the filter with no backflush.
                             Scenario{"valves_moved",
                                      1200,
                                      {{0, kPump, true},
                                       {100, 3, true},
                                       {200, 2, false},
                                       {400, 4, true},
                                       {500, 0, false},
                                       {700, 0, true},
                                       {800, 2, true}},
                                      0}),
                         [](const auto& scenario) { return std::string(scenario.param.name); });

}  // namespace
