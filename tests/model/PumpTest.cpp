// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/PUMP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "model/NOD.h"
#include "tests/model/ComponentTestAccess.h"
#include "tests/model/RecordingSurface.h"

namespace {

// Checks the pump between two nodes by giving it commands and single steps directly, with no
// circuit running around it. build() sets the nodes' pressures and makes the pump, dynamik(0.2)
// moves the speed and then works out the flow, and ComponentTestAccess reads back what pump and
// nodes hold afterwards. Drawing goes to yta, whose recorded calls are compared in order. yta and
// first stand before the nodes because members are initialised in order of declaration and the
// nodes' initialisers use both.
struct PumpFixture : ::testing::Test {
    RecordingSurface yta;
    VVS* first = nullptr;
    NOD in{first, yta, 0.0, true, "N2", 325, 450};
    NOD ut{first, yta, 0.0, true, "N3", 600, 300};

    // Returned as a temporary, the pump is built straight in the caller's variable, with no copy
    // or move, so its address stays the one it was constructed at.
    PUMP build(double speed, double p_in, double p_ut) {
        ComponentTestAccess::satt_tillstand(in, p_in, 0.05, 0.001, 0.0);
        ComponentTestAccess::satt_tillstand(ut, p_ut, 0.05, 0.001, 0.0);
        return PUMP(first, yta, speed, "P1", 465, 450, &in, &ut);
    }
};

struct CurveCase {
    const char* namn;
    double speed, p_in, p_ut;
    double flode;
};

// The case's name, inputs and expected flow, in the test's output.
void PrintTo(const CurveCase& k, std::ostream* os) {
    *os << k.namn << ": speed " << k.speed << ", in " << k.p_in << ", out " << k.p_ut << " -> "
        << k.flode;
}

class PumpCurve : public PumpFixture, public ::testing::WithParamInterface<CurveCase> {};

// The inlet node is charged with the flow and the outlet credited with it, so a backward flow of
// -5 shows as +5 at the inlet and -5 at the outlet. The comparisons are exact, without tolerance.
TEST_P(PumpCurve, FlowFollowsTheCurveScaledBySpeedAndInletFactor) {
    const CurveCase& k = GetParam();
    PUMP p = build(k.speed, k.p_in, k.p_ut);
    p.dynamik(0.2);
    EXPECT_EQ(ComponentTestAccess::flode(p), k.flode);
    EXPECT_EQ(ComponentTestAccess::summaflode(in), -k.flode);
    EXPECT_EQ(ComponentTestAccess::summaflode(ut), k.flode);
}

// Traced for "bakat": 123 - 2 = 121 stands against the pump, its root is 11, and (10 - 11) * 5 =
// -5. Each namn becomes part of a test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fall, PumpCurve,
    ::testing::Values(
        // At dp = 0 the delivery is 50 * speed * f, f the inlet pressure capped at 1.
        CurveCase{"inlopp_1_5", 1.0, 1.5, 1.5, 50.0}, CurveCase{"inlopp_1", 1.0, 1.0, 1.0, 50.0},
        CurveCase{"inlopp_halv", 1.0, 0.5, 0.5, 25.0}, CurveCase{"inlopp_noll", 1.0, 0.0, 0.0, 0.0},
        CurveCase{"halv_fart", 0.5, 2.0, 2.0, 25.0}, CurveCase{"stoppad", 0.0, 2.0, 0.0, 0.0},
        // A favourable difference raises the delivery: (10 + sqrt(44)) * 5.
        CurveCase{"medvind", 1.0, 45.0, 1.0, (10.0 + std::sqrt(44.0)) * 5.0},
        // Against b squared the flow is zero; beyond it the water runs back.
        CurveCase{"mot_hundra", 1.0, 1.0, 101.0, 0.0}, CurveCase{"bakat", 1.0, 2.0, 123.0, -5.0},
        CurveCase{"bakat_halv_fart", 0.5, 2.0, 123.0, -2.5},
        // Below the dead band: 50 * 0.001 * 1 = 0.05.
        CurveCase{"dodband", 1.0, 0.001, 0.001, 0.0}),
    [](const auto& fall) { return std::string(fall.param.namn); });

// The curve case "medvind" expects the formula's own result; here a plain number holds it: 45 - 1
// = 44, root about 6.633, (10 + 6.633) * 5 = 83.17.
TEST_F(PumpFixture, FavourableDifferenceIsAboutEightyThree) {
    PUMP p = build(1.0, 45.0, 1.0);
    p.dynamik(0.2);
    EXPECT_NEAR(ComponentTestAccess::flode(p), 83.17, 0.01);
}

// The speed rises by 0.1 a step, and ten such additions in double give 0.9999999999999999, still
// below 1. The eleventh would pass 1 and has to stop at exactly 1.0, with full flow in that same
// step.
TEST_F(PumpFixture, StartReachesFullSpeedExactlyOnTheEleventhStep) {
    PUMP p = build(0.0, 2.0, 2.0);
    p.open();
    for (int i = 1; i <= 10; ++i) {
        p.dynamik(0.2);
        EXPECT_LT(ComponentTestAccess::speed(p), 1.0) << "step " << i;
    }
    p.dynamik(0.2);
    EXPECT_EQ(ComponentTestAccess::speed(p), 1.0);
    EXPECT_EQ(ComponentTestAccess::flode(p), 50.0);
}

// The speed moves before the flow is worked out: 1.0 - 0.1 = 0.9 gives 50 * 0.9 = 45 at once. In
// the other order this step would still deliver 50.
TEST_F(PumpFixture, StoppingPumpDeliversInProportionToItsRemainingSpeed) {
    PUMP p = build(1.0, 2.0, 2.0);
    p.close();
    p.dynamik(0.2);
    EXPECT_EQ(ComponentTestAccess::speed(p), 0.9);
    EXPECT_EQ(ComponentTestAccess::flode(p), 45.0);
}

// The box is 40 wide and high around (465, 450), so x from 446 to 484 and y from 431 to 469 hit.
TEST_F(PumpFixture, HitTestExcludesTheBoxEdges) {
    PUMP p = build(0.0, 0.0, 0.0);
    const struct {
        int x, y;
        bool traff;
    } fall[] = {{465, 450, true},  {445, 450, false}, {485, 450, false}, {465, 430, false},
                {465, 470, false}, {484, 431, true},  {446, 469, true}};
    for (const auto& f : fall) {
        EXPECT_EQ(p.klick(f.x, f.y), f.traff ? &p : nullptr) << f.x << "," << f.y;
    }
    EXPECT_TRUE(p.is_pump());
}

// The lines of these commands are the runner's to write (RunnerTest.cpp).
TEST_F(PumpFixture, CommandsChangeOnlyTheCommand) {
    PUMP p = build(0.0, 0.0, 0.0);
    p.open();
    p.open();
    EXPECT_EQ(ComponentTestAccess::set_speed(p), 1.0);
    p.close();
    EXPECT_EQ(ComponentTestAccess::set_speed(p), 0.0);
    p.set_gt(0.3);
    EXPECT_EQ(p.get_gt(), 0.3);
    // No step has run, so speed and flow are still those the pump was built with.
    EXPECT_EQ(ComponentTestAccess::speed(p), 0.0);
    EXPECT_EQ(ComponentTestAccess::flode(p), 0.0);
    EXPECT_TRUE(yta.calls.empty()) << "a command draws nothing";
}

TEST_F(PumpFixture, SymbolNameAndPipesInOrder) {
    PUMP p = build(0.0, 0.0, 0.0);
    p.rita();
    const Color r = Color::Red();
    const Color b = Color::Blue();
    // Each pipe goes level from the pump's centre to the node's x, then upright to the node's y.
    // N2 lies at the pump's height, so its upright part has no length but is still drawn.
    EXPECT_EQ(yta.calls,
              (std::vector<DrawCall>{ellipse(r, 445, 430, 40, 40), line(r, 450, 450, 480, 450),
                                     line(r, 480, 450, 475, 445), line(r, 480, 450, 475, 455),
                                     text(Color::Black(), "P1", 460, 415),
                                     line(b, 465, 450, 325, 450), line(b, 325, 450, 325, 450),
                                     line(b, 465, 450, 600, 450), line(b, 600, 450, 600, 300)}));
}

TEST_F(PumpFixture, LabelsShowSpeedFlowAndTravelTime) {
    PUMP p = build(1.0, 2.0, 2.0);
    p.dynamik(0.2);
    p.display();
    std::vector<std::string> svarta;
    for (const DrawCall& r : yta.calls) {
        if (r.color == Color::Black()) {
            svarta.push_back(r.text);
            EXPECT_EQ(r.tx, 440.0f);
        }
    }
    // The literal is split after \xF6 because a hex escape takes in every hex digit that follows,
    // and the d and e of "de" are such digits.
    EXPECT_EQ(svarta, (std::vector<std::string>{"speed : 1.0",
                                                "fl\xF6"
                                                "de : 50.0 ",
                                                "gt : 0.5"}));
    EXPECT_EQ(yta.calls[1].ty, 475.0f);
    EXPECT_EQ(yta.calls[3].ty, 490.0f);
    EXPECT_EQ(yta.calls[5].ty, 505.0f);
}

}  // namespace
