// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Kretslopp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "RecordingSurface.h"
#include "Steg.h"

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
    EXPECT_EQ(k.v1->get_flode(), 10.0 * std::sqrt(2.0));
    EXPECT_EQ(k.n2->get_gammalt_summaflode(), k.v1->get_flode());
    // V3 carries 10 * sqrt(0 - 2) backward into N6 from N7.
    EXPECT_EQ(k.n6->get_gammalt_summaflode(), k.v3->get_flode() * -1.0);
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
        const bool fore = k.f1->get_autorens();
        const std::uint64_t commands = k.f1->backflush_count();
        simuleringssteg(k.first, steglangd(kTickIntervalMs));
        const bool changed = fore != k.f1->get_autorens();
        ASSERT_EQ(k.f1->backflush_count(), commands + (changed ? 1 : 0)) << steg;
        if (!fore && k.f1->get_autorens()) {
            start = steg;
            EXPECT_LT(k.f1->get_vpos(), 0.2);
            EXPECT_EQ(k.f1->last_backflush_commands()[0].valve, k.v4);
        }
        if (fore && !k.f1->get_autorens()) {
            slut = steg;
            EXPECT_GT(k.f1->get_vpos(), 0.99);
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
    EXPECT_EQ(k.v2->get_vpos(), 1.0);
    EXPECT_EQ(k.v4->get_vpos(), 0.0);
    EXPECT_EQ(k.v5->get_vpos(), 0.0);
}

void expect_at_rest(const Kretslopp& k) {
    for (NOD* n : {k.n2, k.n3, k.n4, k.n5, k.n6}) {
        EXPECT_NEAR(n->get_tryck(), 2.0, 0.01) << n->get_namn();
    }
    EXPECT_EQ(k.p1->get_flode(), 0.0);
    EXPECT_EQ(k.v1->get_flode(), 0.0);
    EXPECT_EQ(k.v3->get_flode(), 0.0);
    EXPECT_EQ(k.vx1->get_flode(), 0.0);
    EXPECT_EQ(k.f1->get_flode(), 0.0);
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
    const double vpos = k.f1->get_vpos();
    EXPECT_GT(vpos, 0.5);
    EXPECT_LT(vpos, 0.99);
    dynamiksteg(k.first, 0.2);
    EXPECT_EQ(k.f1->get_vpos(), vpos) << "no flow, no fouling";
}

TEST(Kretslopp, BackflushInProgressCompletesAfterThePumpStops) {
    NullGraphics yta;
    Kretslopp k(yta);
    k.p1->open();
    int steg = 0;
    while (!k.f1->get_autorens() && steg < 1000) {
        dynamiksteg(k.first, 0.2);
        ++steg;
    }
    ASSERT_TRUE(k.f1->get_autorens());
    k.p1->close();
    for (int i = 0; i < 500 && k.f1->get_autorens(); ++i) {
        dynamiksteg(k.first, 0.2);
    }
    EXPECT_FALSE(k.f1->get_autorens());
    EXPECT_GT(k.f1->get_vpos(), 0.99);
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
    EXPECT_EQ(a.f1->get_vpos(), b.f1->get_vpos());
    EXPECT_EQ(a.p1->get_flode(), b.p1->get_flode());
}

}  // namespace
