// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/NOD.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/model/ComponentTestAccess.h"
#include "tests/model/Exact.h"
#include "tests/model/RecordingSurface.h"

namespace {

struct NodFixture : ::testing::Test {
    RecordingSurface yta;
    VVS* first = nullptr;
};

TEST_F(NodFixture, FixedNodeKeepsItsPressureAndIgnoresFlows) {
    NOD n(first, yta, 2.0, false, "N1", 50, 450);
    for (double flode : {10.0, -3.0, 0.05}) {
        n.add_flode(flode);
        n.display();
        n.dynamik(0.2);
        EXPECT_EQ(n.get_tryck(), 2.0);
        EXPECT_EQ(ComponentTestAccess::summaflode(n), 0.0);
        EXPECT_EQ(ComponentTestAccess::gammalt_summaflode(n), 0.0);
        EXPECT_EQ(yta.calls.back(), text(Color::Black(), "Tryck : 2.0", 55, 470));
    }
}

// A free node's solve from a given state with a given net inflow.
struct SolveCase {
    const char* namn;
    double tryck, k_tal, i_fak, forra_summan;  // state before the step
    double inflode;
    double k, i, t;           // expected, in the plant's order of operations
    double k_ca, i_ca, t_ca;  // the same, as decimals
};

// The case's name and the state it starts from, in the test's output.
void PrintTo(const SolveCase& l, std::ostream* os) {
    *os << l.namn << ": pressure " << l.tryck << ", gain " << l.k_tal << ", integral " << l.i_fak
        << ", previous inflow " << l.forra_summan << ", inflow " << l.inflode;
}

class NodeSolve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(NodeSolve, SolvesExactly) {
    const SolveCase& l = GetParam();
    RecordingSurface yta;
    VVS* first = nullptr;
    NOD n(first, yta, l.tryck, true, "N", 0, 0);
    ComponentTestAccess::satt_tillstand(n, l.tryck, l.k_tal, l.i_fak, l.forra_summan);
    n.add_flode(l.inflode);
    n.dynamik(0.2);
    EXPECT_EXACT(ComponentTestAccess::k_tal(n), l.k, l.k_ca);
    EXPECT_EXACT(ComponentTestAccess::i_fak(n), l.i, l.i_ca);
    EXPECT_EXACT(n.get_tryck(), l.t, l.t_ca);
    EXPECT_EQ(ComponentTestAccess::gammalt_summaflode(n), l.inflode);
    EXPECT_EQ(ComponentTestAccess::summaflode(n), 0.0);
}

constexpr double kStartI = 0.001;

INSTANTIATE_TEST_SUITE_P(
    Exempel, NodeSolve,
    ::testing::Values(
        // Built at 0.0: the cap is zero and the floor lifts the gain.
        SolveCase{"fran_noll", 0.0, 0.05, kStartI, 0.0, 10.0, 0.0001, (0.0001 * 10.0) + kStartI,
                  ((0.0001 * 10.0) * 0.25) + ((0.0001 * 10.0) + kStartI), 0.0001, 0.002, 0.00225},
        // Built at 2.0: the gain grows by 5 %, no cap.
        SolveCase{"fran_tva", 2.0, 0.05, kStartI, 0.0, 10.0, 0.05 * 1.05,
                  ((0.05 * 1.05) * 10.0) + kStartI,
                  (((0.05 * 1.05) * 10.0) * 0.25) + (((0.05 * 1.05) * 10.0) + kStartI), 0.0525,
                  0.526, 0.65725},
        // Its second step: grown to 0.055125 and capped to 0.8 * 0.65725 / 10.
        SolveCase{"andra_steget", 0.65725, 0.0525, 0.526, 10.0, 10.0, (0.65725 * 0.8) / 10.0,
                  (((0.65725 * 0.8) / 10.0) * 10.0) + 0.526,
                  ((((0.65725 * 0.8) / 10.0) * 10.0) * 0.25) +
                      ((((0.65725 * 0.8) / 10.0) * 10.0) + 0.526),
                  0.05258, 1.0518, 1.18325},
        // Inside the gate: no adaptation, and the pressure floor at 0.001.
        SolveCase{"inom_grinden", 2.0, 0.05, kStartI, 0.0, -0.05, 0.05, (0.05 * -0.05) + kStartI,
                  0.001, 0.05, -0.0015, 0.001},
        // Exactly 0.1 is inside the gate too.
        SolveCase{"exakt_grinden", 2.0, 0.05, kStartI, 0.0, 0.1, 0.05, (0.05 * 0.1) + kStartI,
                  ((0.05 * 0.1) * 0.25) + ((0.05 * 0.1) + kStartI), 0.05, 0.006, 0.00725},
        // Changed sign and grew: the gain shrinks to 80 %.
        SolveCase{
            "teckenbyte", 2.0, 0.05, kStartI, -1.0, 2.0, 0.05 * 0.8, ((0.05 * 0.8) * 2.0) + kStartI,
            (((0.05 * 0.8) * 2.0) * 0.25) + (((0.05 * 0.8) * 2.0) + kStartI), 0.04, 0.081, 0.101},
        // Changed sign with equal magnitudes: the gain grows.
        SolveCase{"lika_stora", 2.0, 0.05, kStartI, -2.0, 2.0, 0.05 * 1.05,
                  ((0.05 * 1.05) * 2.0) + kStartI,
                  (((0.05 * 1.05) * 2.0) * 0.25) + (((0.05 * 1.05) * 2.0) + kStartI), 0.0525, 0.106,
                  0.13225},
        // Capped to 0.000016, then lifted by the floor, which wins.
        SolveCase{"golv_efter_tak", 0.001, 0.05, kStartI, 0.0, 50.0, 0.0001,
                  (0.0001 * 50.0) + kStartI, ((0.0001 * 50.0) * 0.25) + ((0.0001 * 50.0) + kStartI),
                  0.0001, 0.006, 0.00725}),
    [](const auto& fall) { return std::string(fall.param.namn); });

TEST_F(NodFixture, FreeNodeBuiltAtZeroSolvesFromItsConstructorState) {
    // The worked example from a node as built, without setting any state.
    NOD n(first, yta, 0.0, true, "N2", 325, 450);
    n.add_flode(4.0);
    n.add_flode(6.0);
    n.dynamik(0.2);
    EXPECT_EQ(ComponentTestAccess::k_tal(n), 0.0001);
    EXPECT_EXACT(n.get_tryck(), ((0.0001 * 10.0) * 0.25) + ((0.0001 * 10.0) + 0.001), 0.00225);
    EXPECT_EQ(ComponentTestAccess::gammalt_summaflode(n), 10.0);
}

TEST_F(NodFixture, IntegralPartIsNotFlooredAndKeepsFalling) {
    NOD n(first, yta, 2.0, true, "N", 0, 0);
    for (int i = 0; i < 3; ++i) {
        n.add_flode(-0.05);
        n.dynamik(0.2);
        EXPECT_EQ(n.get_tryck(), 0.001);
    }
    EXPECT_DOUBLE_EQ(ComponentTestAccess::i_fak(n), -0.0065);  // 0.001 - 3 * 0.0025
}

TEST_F(NodFixture, SymbolIsARedCircleWithTheNameAbove) {
    NOD n(first, yta, 1.0, false, "N8", 650, 100);
    n.rita();
    EXPECT_EQ(yta.calls, (std::vector<DrawCall>{ellipse(Color::Red(), 645, 95, 10, 10),
                                                text(Color::Black(), "N8", 655, 70)}));
}

TEST_F(NodFixture, LabelLagsThePressureByOneStep) {
    NOD n(first, yta, 0.0, true, "N2", 325, 450);
    n.add_flode(10.0);
    n.display();
    n.dynamik(0.2);
    n.display();
    // The text is the same, so the label is left as it stands.
    ASSERT_EQ(yta.calls.size(), 2u);
    // Drawn anew all the same, it shows the pressure of the step before.
    n.set_redraw_every_label(true);
    n.display();
    ASSERT_EQ(yta.calls.size(), 4u);
    EXPECT_EQ(yta.calls[1], text(Color::Black(), "Tryck : 0.0", 330, 470));
    EXPECT_EQ(yta.calls[2], text(Color::LightGray(), "Tryck : 0.0", 330, 470));
    EXPECT_EQ(yta.calls[3].text, "Tryck : 0.0");  // 0.00225 with one decimal
}

}  // namespace
