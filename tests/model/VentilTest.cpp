// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/VENTIL.h"

#include <gtest/gtest.h>

#include <ostream>

#include "model/NOD.h"
#include "tests/model/ComponentTestAccess.h"
#include "tests/model/RecordingSurface.h"

namespace {

// A valve between two free nodes whose pressures stand as built until they
// solve, so each step's flow and the posts can be read off the nodes.
struct VentilFixture : ::testing::Test {
    RecordingSurface yta;
    // Declared ahead of the nodes because members are initialised in declaration order and both
    // nodes take it; placed after them, it would be read before it is set.
    VVS* first = nullptr;
    NOD in{first, yta, 0.0, true, "IN", 100, 300};
    NOD ut{first, yta, 0.0, true, "UT", 300, 200};

    // Sets both pressures before the valve exists, so a test's first step already sees the wanted
    // difference. The returned valve is constructed directly in the caller's variable, so it is
    // not copied or moved.
    VENTIL build(double adm, double vpos, double p_in, double p_ut) {
        ComponentTestAccess::satt_tillstand(in, p_in, 0.05, 0.001, 0.0);
        ComponentTestAccess::satt_tillstand(ut, p_ut, 0.05, 0.001, 0.0);
        return VENTIL(first, yta, adm, vpos, "V1", 190, 450, &in, &ut);
    }
};

TEST_F(VentilFixture, OpeningRampsInElevenStepsToExactlyOne) {
    VENTIL v(first, yta, 10.0, 0.0, "V1", 190, 450, &in, &ut);
    v.open();
    // A step moves the opening by gt * dt, here 0.5 * 0.2 = 0.1. Since 0.1 has no exact binary
    // form, the tenth sum is 0.9999999999999999, and the eleventh step is cut off at 1.0. The
    // comparison is exact, so computing the ramp another way, such as step count times 0.1, would
    // fail here.
    const double forvantat[] = {0.1,
                                0.2,
                                0.30000000000000004,
                                0.4,
                                0.5,
                                0.6,
                                0.7,
                                0.7999999999999999,
                                0.8999999999999999,
                                0.9999999999999999,
                                1.0};
    for (double steg : forvantat) {
        v.dynamik(0.2);
        EXPECT_EQ(ComponentTestAccess::vpos(v), steg);
    }
    v.dynamik(0.2);
    EXPECT_EQ(ComponentTestAccess::vpos(v), 1.0) << "a valve at rest stays";
}

TEST_F(VentilFixture, ClosingFallsShortOfZeroAfterTenStepsAndReachesItOnTheEleventh) {
    VENTIL v(first, yta, 10.0, 1.0, "V1", 190, 450, &in, &ut);
    v.close();
    for (int i = 0; i < 10; ++i) {
        v.dynamik(0.2);
    }
    // Ten subtractions of 0.1 from 1.0 leave a rounding remainder of about 1.4e-16, so the valve
    // is not yet fully closed although its label already reads 0.0.
    EXPECT_GT(ComponentTestAccess::vpos(v), 0.0);
    EXPECT_LT(ComponentTestAccess::vpos(v), 2e-16);
    v.display();
    // Index 1 is the new label text; index 0 is the overdraw of the previous text, which is still
    // empty at the first display.
    EXPECT_EQ(yta.calls[1].text, "vpos : 0.0");
    // The remainder is smaller than one step, so this step must stop at the end position and not
    // go below zero.
    v.dynamik(0.2);
    EXPECT_EQ(ComponentTestAccess::vpos(v), 0.0);
}

TEST_F(VentilFixture, ReversedCommandActsFromWhereTheOpeningStands) {
    VENTIL v(first, yta, 10.0, 0.0, "V1", 190, 450, &in, &ut);
    v.open();
    for (int i = 0; i < 4; ++i) {
        v.dynamik(0.2);
    }
    ASSERT_EQ(ComponentTestAccess::vpos(v), 0.4);
    v.close();
    v.dynamik(0.2);
    // 0.4 - 0.1 gives 0.30000000000000004, hence the comparison with a tolerance of a few units in
    // the last place.
    EXPECT_DOUBLE_EQ(ComponentTestAccess::vpos(v), 0.3);
}

TEST_F(VentilFixture, NewTravelTimeAppliesFromTheNextStep) {
    VENTIL v(first, yta, 10.0, 0.0, "V1", 190, 450, &in, &ut);
    v.open();
    v.set_gt(1.0);
    v.dynamik(0.2);
    // The travel rate is read at each step: 1.0 * 0.2 = 0.2, twice the default movement.
    EXPECT_EQ(ComponentTestAccess::vpos(v), 0.2);
}

struct FlowCase {
    double adm, vpos, p_in, p_ut;
    double flode;
};

// The case's inputs and expected flow, in the test's output.
void PrintTo(const FlowCase& f, std::ostream* os) {
    *os << "adm " << f.adm << ", vpos " << f.vpos << ", in " << f.p_in << ", out " << f.p_ut
        << " -> " << f.flode;
}

class ValveFlow : public VentilFixture, public ::testing::WithParamInterface<FlowCase> {};

// The flow is adm * vpos * sqrt(|p_in - p_ut|), with the sign of the pressure difference.
TEST_P(ValveFlow, SignedSquareRootLawWithDeadBand) {
    const FlowCase f = GetParam();
    VENTIL v = build(f.adm, f.vpos, f.p_in, f.p_ut);
    v.dynamik(0.2);
    EXPECT_EQ(ComponentTestAccess::flode(v), f.flode);
    // What leaves the inlet node enters the outlet node, so the two posts cancel. For zero flow
    // the expected value here is -0.0, which compares equal to 0.0.
    EXPECT_EQ(ComponentTestAccess::summaflode(in), -f.flode);
    EXPECT_EQ(ComponentTestAccess::summaflode(ut), f.flode);
}

// With adm 10 and a difference of 4, full opening gives 10 * 1 * 2 = 20 and half opening gives 10.
// At a difference of 1 the flow equals adm, so 0.1 passes through while 0.0999 becomes zero, in
// both directions.
INSTANTIATE_TEST_SUITE_P(
    Fall, ValveFlow,
    ::testing::Values(FlowCase{10.0, 1.0, 4.0, 0.0, 20.0}, FlowCase{10.0, 1.0, 0.0, 4.0, -20.0},
                      FlowCase{10.0, 0.5, 4.0, 0.0, 10.0}, FlowCase{10.0, 1.0, 2.0, 2.0, 0.0},
                      FlowCase{10.0, 0.0, 4.0, 0.0, 0.0},
                      // The dead band's bounds are exclusive.
                      FlowCase{0.1, 1.0, 1.0, 0.0, 0.1}, FlowCase{0.1, 1.0, 0.0, 1.0, -0.1},
                      FlowCase{0.0999, 1.0, 1.0, 0.0, 0.0}, FlowCase{0.0999, 1.0, 0.0, 1.0, 0.0}));

TEST_F(VentilFixture, HitTestExcludesTheBoxEdges) {
    VENTIL v(first, yta, 10.0, 1.0, "V1", 190, 450, &in, &ut);
    // The box reaches 15 to each side of x = 190 and 10 above and below y = 450. A point exactly
    // on an edge misses, while one unit inside it, such as (204, 459), hits.
    const struct {
        int x, y;
        bool traff;
    } fall[] = {{190, 450, true},  {175, 450, false}, {205, 450, false}, {190, 440, false},
                {190, 460, false}, {204, 459, true},  {176, 441, true}};
    for (const auto& f : fall) {
        EXPECT_EQ(v.klick(f.x, f.y), f.traff ? &v : nullptr) << f.x << "," << f.y;
    }
}

// The lines of these commands are the runner's to write (RunnerTest.cpp).
TEST_F(VentilFixture, CommandsChangeOnlyTheCommand) {
    VENTIL v(first, yta, 10.0, 0.0, "V1", 190, 450, &in, &ut);
    v.open();
    v.open();
    // Commands set only the target; the opening follows in dynamik, so it is still 0.0 after two
    // calls to open.
    EXPECT_EQ(ComponentTestAccess::set_vpos(v), 1.0);
    EXPECT_EQ(ComponentTestAccess::vpos(v), 0.0);
    v.close();
    EXPECT_EQ(ComponentTestAccess::set_vpos(v), 0.0);
    v.set_gt(0.8);
    EXPECT_EQ(v.get_gt(), 0.8);
    v.set_gt(0.8);
    EXPECT_EQ(v.get_gt(), 0.8);
    EXPECT_EQ(ComponentTestAccess::vpos(v), 0.0);
    EXPECT_EQ(ComponentTestAccess::flode(v), 0.0);
    EXPECT_EQ(ComponentTestAccess::summaflode(in), 0.0);
    EXPECT_TRUE(yta.calls.empty()) << "a command draws nothing";
}

TEST_F(VentilFixture, SymbolNameAndPipesInOrder) {
    VENTIL v(first, yta, 10.0, 1.0, "V1", 190, 450, &in, &ut);
    v.rita();
    const Color r = Color::Red();
    const Color b = Color::Blue();
    // Order counts in this comparison. Each pipe runs horizontally from the valve's centre to the
    // node's x, then vertically to the node's y.
    EXPECT_EQ(yta.calls, (std::vector<DrawCall>{
                             line(r, 190, 450, 205, 440), line(r, 205, 440, 205, 460),
                             line(r, 205, 460, 175, 440), line(r, 205, 440, 175, 460),
                             line(r, 175, 460, 175, 440), line(r, 175, 460, 190, 450),
                             text(Color::Black(), "V1", 185, 420),
                             // To the inlet at (100, 300), then to the outlet at (300, 200).
                             line(b, 190, 450, 100, 450), line(b, 100, 450, 100, 300),
                             line(b, 190, 450, 300, 450), line(b, 300, 450, 300, 200)}));
}

TEST_F(VentilFixture, LabelsOverdrawTheirLastTextBeforeDrawingTheNext) {
    const Color g = Color::LightGray();
    const Color s = Color::Black();
    {
        // Only the label whose text changed is drawn again.
        VENTIL v = build(10.0, 1.0, 4.0, 0.0);
        // The first display records what each label shows, with the flow still 0.0. The step then
        // changes the flow to 20.0 but leaves vpos and gt alone, so one label differs at the next
        // display.
        v.display();
        v.dynamik(0.2);
        yta.calls.clear();
        v.display();
        // The literal is split after \xF6 because d and e are hexadecimal digits and would
        // otherwise be read as part of the escape.
        EXPECT_EQ(yta.calls, (std::vector<DrawCall>{text(g,
                                                         "fl\xF6"
                                                         "de : 0.0 ",
                                                         165, 490),
                                                    text(s,
                                                         "fl\xF6"
                                                         "de : 20.0 ",
                                                         165, 490)}));
        // The surface is shared with the valve built next, so its recording must start empty.
        yta.calls.clear();
    }
    // Drawn anew every time, every label overdraws its last text first.
    VENTIL v = build(10.0, 1.0, 4.0, 0.0);
    // Two displays of three labels give twelve calls, a grey and a black one for each label. The
    // first grey texts are empty because this valve has drawn nothing before.
    v.set_redraw_every_label(true);
    v.display();
    v.dynamik(0.2);
    v.display();
    EXPECT_EQ(yta.calls,
              (std::vector<DrawCall>{
                  text(g, "", 165, 475), text(s, "vpos : 1.0", 165, 475), text(g, "", 165, 490),
                  text(s,
                       "fl\xF6"
                       "de : 0.0 ",
                       165, 490),
                  text(g, "", 165, 505), text(s, "gt : 0.5", 165, 505),
                  text(g, "vpos : 1.0", 165, 475), text(s, "vpos : 1.0", 165, 475),
                  text(g,
                       "fl\xF6"
                       "de : 0.0 ",
                       165, 490),
                  text(s,
                       "fl\xF6"
                       "de : 20.0 ",
                       165, 490),
                  text(g, "gt : 0.5", 165, 505), text(s, "gt : 0.5", 165, 505)}));
}

}  // namespace
