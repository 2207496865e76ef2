// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Kretslopp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>

#include "model/Malfunction.h"
#include "model/PlantValues.h"
#include "model/Steg.h"
#include "tests/CircuitValues.h"
#include "tests/model/ComponentTestAccess.h"
#include "tests/model/RecordingSurface.h"

namespace {

std::vector<std::string> chain_names(VVS* first) {
    std::vector<std::string> namn;
    for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
        namn.push_back(k->get_namn());
    }
    return namn;
}

TEST(Kretslopp, ChainRunsNewestFirst) {
    NullGraphics yta;
    Kretslopp k(yta);
    EXPECT_EQ(chain_names(k.first),
              (std::vector<std::string>{"F1", "VX1", "P1", "V5", "V4", "V3", "V2", "V1", "N8", "N7",
                                        "N6", "N5", "N4", "N3", "N2", "N1"}));
    EXPECT_EQ(k.first, k.f1);
    EXPECT_EQ(k.n1->nextkomp(), nullptr);
}

// Whoever finds a node or a valve by its name finds it at the name's place.
TEST(Kretslopp, NodesAndValvesStandInTheOrderOfTheirNames) {
    NullGraphics yta;
    Kretslopp k(yta);
    for (std::size_t i = 0; i < kNodeNames.size(); ++i) {
        EXPECT_EQ(k.nodes()[i]->get_namn(), kNodeNames[i]);
    }
    for (std::size_t i = 0; i < kValveNames.size(); ++i) {
        EXPECT_EQ(k.valves()[i]->get_namn(), kValveNames[i]);
    }
}

TEST(Kretslopp, OnlyValvesAndThePumpAnswerAPressOnTheirPosition) {
    NullGraphics yta;
    Kretslopp k(yta);
    for (VVS* komp = k.first; komp != nullptr; komp = komp->nextkomp()) {
        VVS* traff = nullptr;
        for (VVS* c = k.first; c != nullptr && traff == nullptr; c = c->nextkomp()) {
            traff = c->klick(komp->get_x(), komp->get_y());
        }
        const std::string& namn = komp->get_namn();
        const bool valbar = namn[0] == 'V' && namn != "VX1";
        if (valbar || namn == "P1") {
            EXPECT_EQ(traff, komp) << namn;
        } else {
            EXPECT_EQ(komp->klick(komp->get_x(), komp->get_y()), nullptr) << namn;
        }
        EXPECT_EQ(komp->is_pump(), namn == "P1") << namn;
    }
}

TEST(Kretslopp, ElementsPostToTheNodesOfTheChain) {
    NullGraphics yta;
    Kretslopp k(yta);
    dynamiksteg(k.first, 0.2);
    // V1 carries 10 * sqrt(2 - 0) from N1 into N2; the stopped pump adds nothing.
    EXPECT_EQ(value(k, "V1.flode"), 10.0 * std::sqrt(2.0));
    EXPECT_EQ(value(k, "N2.gammalt_summaflode"), value(k, "V1.flode"));
    // V3 carries 10 * sqrt(0 - 2) backward into N6 from N7.
    EXPECT_EQ(value(k, "N6.gammalt_summaflode"), value(k, "V3.flode") * -1.0);
}

TEST(Kretslopp, FirstStepLabelsShowTheConstructorsPressures) {
    RecordingSurface yta;
    Kretslopp k(yta);
    simuleringssteg(k.first, steglangd(kTickIntervalMs));
    std::map<std::pair<float, float>, std::string> svart;
    for (const DrawCall& r : yta.calls) {
        if (r.color == Color::Black()) {
            svart[{r.tx, r.ty}] = r.text;
        }
    }
    const std::pair<NOD*, const char*> noder[] = {
        {k.n1, "Tryck : 2.0"}, {k.n2, "Tryck : 0.0"}, {k.n3, "Tryck : 0.0"}, {k.n4, "Tryck : 0.0"},
        {k.n5, "Tryck : 0.0"}, {k.n6, "Tryck : 0.0"}, {k.n7, "Tryck : 2.0"}, {k.n8, "Tryck : 1.0"}};
    for (const auto& [nod, forvantat] : noder) {
        const std::pair<float, float> pos{float(nod->get_x() + 5), float(nod->get_y() + 20)};
        EXPECT_EQ(svart[pos], forvantat) << nod->get_namn();
    }
    // Five valves and the pump with three labels, the filter with two, the
    // rest with one: 8 + 15 + 3 + 1 + 2 = 29 labels, plus the cleared warning.
    EXPECT_EQ(yta.calls.size(), 2u * 29u + 1u);
}

// With the pump started the plant cycles by itself: the filter fouls below
// 0.2 in some 760 steps, a backflush brings it above 0.99 in some 145 steps,
// and each transition gives its three commands, in the step it happens.
TEST(Kretslopp, PumpStartedFilterFoulsAndBackflushesByItself) {
    NullGraphics yta;
    Kretslopp k(yta);
    k.p1->open();
    int start = 0;
    int slut = 0;
    for (int steg = 1; steg <= 1200 && slut == 0; ++steg) {
        const bool fore = flag(k, "F1.autorens");
        const std::uint64_t commands = k.f1->backflush_count();
        simuleringssteg(k.first, steglangd(kTickIntervalMs));
        const bool changed = fore != flag(k, "F1.autorens");
        ASSERT_EQ(k.f1->backflush_count(), commands + (changed ? 1 : 0)) << steg;
        if (!fore && flag(k, "F1.autorens")) {
            start = steg;
            EXPECT_LT(value(k, "F1.vpos"), 0.2);
            EXPECT_EQ(k.f1->last_backflush_commands()[0].valve, k.v4);
        }
        if (fore && !flag(k, "F1.autorens")) {
            slut = steg;
            EXPECT_GT(value(k, "F1.vpos"), 0.99);
            EXPECT_EQ(k.f1->last_backflush_commands()[0].valve, k.v2);
        }
        ASSERT_EQ(k.n1->get_tryck(), 2.0);
        ASSERT_EQ(k.n7->get_tryck(), 2.0);
        ASSERT_EQ(k.n8->get_tryck(), 1.0);
    }
    EXPECT_GE(start, 700);
    EXPECT_LE(start, 800);
    EXPECT_GE(slut - start, 140);
    EXPECT_LE(slut - start, 150);

    EXPECT_EQ(k.f1->backflush_count(), 2u);
    // The valves are back where they started.
    for (int i = 0; i < 11; ++i) {
        dynamiksteg(k.first, 0.2);
    }
    EXPECT_EQ(value(k, "V2.vpos"), 1.0);
    EXPECT_EQ(value(k, "V4.vpos"), 0.0);
    EXPECT_EQ(value(k, "V5.vpos"), 0.0);
}

void expect_at_rest(const Kretslopp& k) {
    for (NOD* n : {k.n2, k.n3, k.n4, k.n5, k.n6}) {
        EXPECT_NEAR(n->get_tryck(), 2.0, 0.01) << n->get_namn();
    }
    EXPECT_EQ(value(k, "P1.flode"), 0.0);
    EXPECT_EQ(value(k, "V1.flode"), 0.0);
    EXPECT_EQ(value(k, "V3.flode"), 0.0);
    EXPECT_EQ(value(k, "VX1.flode"), 0.0);
    EXPECT_EQ(value(k, "F1.flode"), 0.0);
}

TEST(Kretslopp, StoppedPumpLetsThePlantSettleWithTheFilterWhereItStands) {
    NullGraphics yta;
    Kretslopp k(yta);
    k.p1->open();
    for (int i = 0; i < 300; ++i) {
        dynamiksteg(k.first, 0.2);
    }
    k.p1->close();
    for (int i = 0; i < 3000; ++i) {
        dynamiksteg(k.first, 0.2);
    }
    expect_at_rest(k);
    const double vpos = value(k, "F1.vpos");
    EXPECT_GT(vpos, 0.5);
    EXPECT_LT(vpos, 0.99);
    dynamiksteg(k.first, 0.2);
    EXPECT_EQ(value(k, "F1.vpos"), vpos) << "no flow, no fouling";
}

TEST(Kretslopp, BackflushInProgressCompletesAfterThePumpStops) {
    NullGraphics yta;
    Kretslopp k(yta);
    k.p1->open();
    int steg = 0;
    while (!flag(k, "F1.autorens") && steg < 1000) {
        dynamiksteg(k.first, 0.2);
        ++steg;
    }
    ASSERT_TRUE(flag(k, "F1.autorens"));
    k.p1->close();
    for (int i = 0; i < 500 && flag(k, "F1.autorens"); ++i) {
        dynamiksteg(k.first, 0.2);
    }
    EXPECT_FALSE(flag(k, "F1.autorens"));
    EXPECT_GT(value(k, "F1.vpos"), 0.99);
    for (int i = 0; i < 3000; ++i) {
        dynamiksteg(k.first, 0.2);
    }
    expect_at_rest(k);
}

TEST(Kretslopp, StepWithAndWithoutLabelsEvolvesTheSameDoubles) {
    RecordingSurface ritad;
    NullGraphics tom;
    Kretslopp a(ritad);
    Kretslopp b(tom);
    a.p1->open();
    b.p1->open();
    for (int i = 0; i < 800; ++i) {
        simuleringssteg(a.first, 0.2);
        ritad.calls.clear();
        dynamiksteg(b.first, 0.2);
    }
    EXPECT_EQ(a.n5->get_tryck(), b.n5->get_tryck());
    EXPECT_EQ(value(a, "F1.vpos"), value(b, "F1.vpos"));
    EXPECT_EQ(value(a, "P1.flode"), value(b, "P1.flode"));
}

// What happens to both plants before a step: a command to a valve or the
// pump, or a malfunction started or ended.
struct Happening {
    int step;
    std::string_view what;  // "open", "close", "fail" or "repair"
    std::string_view target;
    FaultKind kind = FaultKind::stuck;
    double value = 0.0;
};

void happen(Kretslopp& k, const Happening& h) {
    VVS* component = nullptr;
    for (VVS* c = k.first; c != nullptr; c = c->nextkomp()) {
        if (c->get_namn() == h.target) {
            component = c;
        }
    }
    if (h.what == "open") {
        component->open();
    } else if (h.what == "close") {
        component->close();
    } else if (h.what == "fail") {
        ASSERT_TRUE(start_fault(k, h.target, h.kind, h.value).ok()) << h.target;
    } else {
        repair_faults(k, h.target, std::nullopt);
    }
}

// The walk written out (Kretslopp::step) against the chain's walk: two
// plants side by side, the same commands and malfunctions of every kind the
// step reads, and every value of the table equal to the bit after every
// step.
TEST(Kretslopp, StepIsTheChainsWalkToTheBit) {
    using F = FaultKind;
    const std::vector<Happening> happenings = {
        {0, "open", "P1"},
        {300, "fail", "V1", F::leak, 0.3},
        {320, "open", "V4"},
        {323, "fail", "V4", F::stuck},
        {400, "fail", "V3", F::slow, 3.0},
        {410, "close", "V3"},
        {500, "open", "V3"},
        {520, "fail", "F1", F::fouling, 2.5},
        {600, "fail", "VX1", F::fouling, 0.7},
        {700, "fail", "P1", F::worn, 0.8},
        {900, "repair", "V4"},
        {950, "close", "V4"},
        {1000, "fail", "F1", F::nobackflush},
        {1400, "repair", "F1"},
        {1500, "fail", "P1", F::trip},
        {1600, "repair", "all"},
        {1610, "open", "P1"},
        {1700, "fail", "V2", F::slow, 1.0},
        {1900, "repair", "all"},
    };
    NullGraphics surface;
    Kretslopp chain(surface);
    Kretslopp walked(surface);
    bool held_back = false;
    for (int step = 0; step < 2000; ++step) {
        for (const Happening& h : happenings) {
            if (h.step == step) {
                happen(chain, h);
                happen(walked, h);
            }
        }
        dynamiksteg(chain.first, 0.2);
        walked.step(0.2);
        for (const PlantValue& value : plant_values()) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(value.get(walked)),
                      std::bit_cast<std::uint64_t>(value.get(chain)))
                << value.name << ", step " << step;
        }
        ASSERT_EQ(walked.f1->backflush_count(), chain.f1->backflush_count()) << step;
        held_back = held_back || (chain.f1->is_backflush_blocked() &&
                                  ComponentTestAccess::vpos(*chain.f1) < FILTER::kBackflushStart);
    }
    // Two backflushes started and ended, the second held back a while by
    // its malfunction.
    EXPECT_EQ(chain.f1->backflush_count(), 4u);
    EXPECT_TRUE(held_back);
}

}  // namespace
