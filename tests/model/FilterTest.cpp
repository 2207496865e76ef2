// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/FILTER.h"

#include <gtest/gtest.h>

#include <string>

#include "model/NOD.h"
#include "model/VENTIL.h"
#include "tests/model/ComponentTestAccess.h"
#include "tests/model/Exact.h"
#include "tests/model/RecordingSurface.h"

namespace {

// A filter F1 at (325, 200) between two free nodes, with the three valves of
// its backflush (V2 open, V4 and V5 closed, as in the circuit).
struct FilterFixture : ::testing::Test {
    RecordingSurface yta;
    // Must be null before the first node is built, since each component's constructor links itself
    // in front of this head. The members are initialized in the order they are declared, so the
    // nodes also have to stand before the valves and the filter that take their addresses.
    VVS* first = nullptr;
    NOD n4{first, yta, 2.0, false, "N4", 600, 300};
    NOD n8{first, yta, 1.0, false, "N8", 650, 100};
    NOD in{first, yta, 0.0, true, "N5", 400, 200};
    NOD ut{first, yta, 0.0, true, "N6", 225, 200};
    VENTIL v2{first, yta, 10.0, 1.0, "V2", 500, 200, &n4, &in};
    VENTIL v4{first, yta, 10.0, 0.0, "V4", 400, 300, &n4, &ut};
    VENTIL v5{first, yta, 10.0, 0.0, "V5", 550, 100, &in, &n8};
    // The order of the three valves gives them their roles: the first is closed when a backflush
    // starts, the other two are opened, and the end reverses this.
    FILTER f{first, yta, 10.0, "F1", 325, 200, &in, &ut, &v2, &v4, &v5};

    // Sets the node pressures and the filter's state, then runs one step.
    void run_step(double p_in, double p_ut, double vpos, bool autorens = false, bool bytt = false) {
        // Sets the pressure but not the inflow posted so far, which therefore adds up over several
        // calls within one test.
        ComponentTestAccess::satt_tillstand(in, p_in, 0.05, 0.001, 0.0);
        ComponentTestAccess::satt_tillstand(ut, p_ut, 0.05, 0.001, 0.0);
        ComponentTestAccess::satt_tillstand(f, vpos, autorens, bytt);
        // Dropping the earlier calls lets warnings() see this step alone.
        yta.calls.clear();
        // Only the filter advances. The nodes keep the pressures just set, and the valves keep
        // their openings, so a backflush shows in their commands and not in their positions.
        f.dynamik(0.2);
    }

    // The commands of the backflush's last start or end, as the runner reads
    // them to log them: "V4 open, V5 open, V2 close".
    std::string last_commands() const {
        std::string text;
        for (const FILTER::ValveCommand& c : f.last_backflush_commands()) {
            text +=
                (text.empty() ? "" : ", ") + c.valve->get_namn() + (c.open ? " open" : " close");
        }
        return text;
    }

    // The warning texts drawn in the last step, as their colours.
    std::vector<Color> warnings() const {
        std::vector<Color> farger;
        for (const DrawCall& r : yta.calls) {
            // Picks the warning out from the labels by its text. The position checked is 5 left of
            // and 50 above the filter's own (325, 200). Red shows the warning and light gray
            // clears it.
            if (r.kind == DrawCall::Kind::String && r.text == "Rensa") {
                EXPECT_EQ(r.tx, 320.0f);
                EXPECT_EQ(r.ty, 150.0f);
                farger.push_back(r.color);
            }
        }
        return farger;
    }
};

// Both nodes start at 0.0, so there is no flow and nothing to foul the filter. The clearing text
// is still drawn in every step, not just when a warning was showing.
TEST_F(FilterFixture, NewFilterBetweenEqualPressuresStaysCleanAndClearsItsWarning) {
    for (int i = 0; i < 3; ++i) {
        yta.calls.clear();
        f.dynamik(0.2);
        EXPECT_EQ(ComponentTestAccess::flode(f), 0.0);
        EXPECT_EQ(ComponentTestAccess::vpos(f), 1.0);
        EXPECT_EQ(warnings(), std::vector<Color>{Color::LightGray()});
    }
    EXPECT_EQ(f.backflush_count(), 0u);
}

TEST_F(FilterFixture, ForwardFlowFoulsAndReverseFlowCleansTenTimesFaster) {
    run_step(1.0, 0.0, 1.0);  // 10 * sqrt(1) forward
    EXPECT_EQ(ComponentTestAccess::flode(f), 10.0);
    EXPECT_EQ(ComponentTestAccess::summaflode(in), -10.0);
    EXPECT_EQ(ComponentTestAccess::summaflode(ut), 10.0);
    EXPECT_EXACT(ComponentTestAccess::vpos(f), 1.0 - 10.0 * 0.0001, 0.999);

    run_step(0.0, 4.0, 0.5);  // 10 * 0.5 * sqrt(4) backward
    EXPECT_EQ(ComponentTestAccess::flode(f), -10.0);
    EXPECT_EXACT(ComponentTestAccess::vpos(f), 0.5 - -10.0 * 0.001, 0.51);

    run_step(0.000025, 0.0, 1.0);  // 10 * 0.005 = 0.05, inside the dead band
    EXPECT_EQ(ComponentTestAccess::flode(f), 0.0);
    // The posted sum is not reset between the steps: the first gave -10 and the second +10, so
    // zero here means that the third step added nothing.
    EXPECT_EQ(ComponentTestAccess::summaflode(in), 0.0);
    // Without the dead band, a flow of 0.05 would have fouled the filter by 0.000005.
    EXPECT_EQ(ComponentTestAccess::vpos(f), 1.0);
}

TEST_F(FilterFixture, CleanlinessIsClampedToZeroAndOne) {
    run_step(0.0, 1.0, 0.9995);  // cleans by 0.0009995, past 1
    EXPECT_EQ(ComponentTestAccess::vpos(f), 1.0);

    run_step(4e6, 0.0, 0.01);  // 0.1 * 2000 forward fouls by 0.02, past 0
    EXPECT_EQ(ComponentTestAccess::vpos(f), 0.0);

    // A filter fouled to zero carries nothing, at any pressure difference.
    ComponentTestAccess::satt_tillstand(in, 0.0, 0.05, 0.001, 0.0);
    ComponentTestAccess::satt_tillstand(ut, 100.0, 0.05, 0.001, 0.0);
    f.dynamik(0.2);
    EXPECT_EQ(ComponentTestAccess::flode(f), 0.0);
    // This pressure difference would drive a cleaning reverse flow, but cleaning is proportional
    // to the flow, so at zero the filter cannot recover by itself.
    EXPECT_EQ(ComponentTestAccess::vpos(f), 0.0);
}

// One step of the warning: cleanliness and flag before it, then the colours expected and the flag
// after it. An empty colour list means that the step draws no warning text at all.
struct BlinkCase {
    double vpos;
    bool bytt_fore;
    std::vector<Color> ritat;
    bool bytt_efter;
};

TEST_F(FilterFixture, WarningBlinksBelowHalfAndIsLeftAloneAtExactlyHalf) {
    const Color rod = Color::Red();
    const Color gra = Color::LightGray();
    // Below 0.5 the flag toggles, and the colour follows its old value: unset gives red, set gives
    // gray. Above 0.5 the text is cleared and the flag ends unset whatever it was. At 0.5 neither
    // branch runs, so a set flag stays set.
    const BlinkCase fall[] = {
        {0.49, false, {rod}, true},  {0.49, true, {gra}, false}, {0.51, true, {gra}, false},
        {0.51, false, {gra}, false}, {0.5, true, {}, true},      {0.5, false, {}, false},
    };
    for (const BlinkCase& b : fall) {
        // Equal pressures give no flow, so the cleanliness under test is not moved before it is
        // compared; 0.5 stays exactly 0.5.
        run_step(1.0, 1.0, b.vpos, false, b.bytt_fore);
        EXPECT_EQ(warnings(), b.ritat) << b.vpos << " " << b.bytt_fore;
        EXPECT_EQ(ComponentTestAccess::bytt(f), b.bytt_efter) << b.vpos << " " << b.bytt_fore;
    }
}

TEST_F(FilterFixture, WarningAlternatesStepByStep) {
    // 0.3 is low enough for the warning but above the 0.2 where a backflush starts.
    ComponentTestAccess::satt_tillstand(f, 0.3, false, false);
    std::vector<Color> farger;
    for (int i = 0; i < 4; ++i) {
        yta.calls.clear();
        f.dynamik(0.2);
        auto v = warnings();
        // Collecting every colour, not one per step, makes a step that draws none or two fail the
        // comparison below.
        farger.insert(farger.end(), v.begin(), v.end());
    }
    const Color rod = Color::Red();
    const Color gra = Color::LightGray();
    EXPECT_EQ(farger, (std::vector<Color>{rod, gra, rod, gra}));
}

TEST_F(FilterFixture, BackflushStartsBelowPointTwoOnceAndCommandsItsValves) {
    run_step(1.0, 1.0, 0.2);
    EXPECT_FALSE(ComponentTestAccess::autorens(f)) << "exactly 0.2 does not start a backflush";
    EXPECT_EQ(f.backflush_count(), 0u);

    run_step(1.0, 1.0, 0.19999);
    EXPECT_TRUE(ComponentTestAccess::autorens(f));
    EXPECT_EQ(ComponentTestAccess::set_vpos(v4), 1.0);
    EXPECT_EQ(ComponentTestAccess::set_vpos(v5), 1.0);
    EXPECT_EQ(ComponentTestAccess::set_vpos(v2), 0.0);
    EXPECT_EQ(f.backflush_count(), 1u);
    EXPECT_EQ(last_commands(), "V4 open, V5 open, V2 close");

    // Calls dynamik directly because run_step would set the backflush flag back to false, and the
    // cleanliness, still 0.19999, would start a second one.
    f.dynamik(0.2);
    f.dynamik(0.2);
    EXPECT_EQ(f.backflush_count(), 1u) << "no further commands while the backflush runs";
}

TEST_F(FilterFixture, BackflushEndsAbovePointNineNine) {
    // The flag is set by hand as if a backflush were running. No start was commanded, so the count
    // is still zero.
    run_step(1.0, 1.0, 0.99, true);
    EXPECT_TRUE(ComponentTestAccess::autorens(f)) << "exactly 0.99 does not end it";
    EXPECT_EQ(f.backflush_count(), 0u);

    run_step(1.0, 1.0, 0.99001, true);
    EXPECT_FALSE(ComponentTestAccess::autorens(f));
    // The count rises at an end as well as at a start, so a complete backflush adds two.
    EXPECT_EQ(f.backflush_count(), 1u);
    EXPECT_EQ(last_commands(), "V2 open, V4 close, V5 close");
    EXPECT_EQ(ComponentTestAccess::set_vpos(v2), 1.0);
    EXPECT_EQ(ComponentTestAccess::set_vpos(v4), 0.0);
    EXPECT_EQ(ComponentTestAccess::set_vpos(v5), 0.0);

    run_step(1.0, 1.0, 1.0, false);
    EXPECT_EQ(f.backflush_count(), 1u) << "a clean filter gives no commands";
}

TEST_F(FilterFixture, SymbolNameAndPipesInOrder) {
    f.rita();
    const Color r = Color::Red();
    const Color b = Color::Blue();
    // Each pipe is two segments, first along the filter's own height to the node's x, then
    // vertically to the node. Both nodes lie at y 200 like the filter, so the second segment has
    // no length but is still drawn.
    EXPECT_EQ(yta.calls,
              (std::vector<DrawCall>{rectangle(r, 310, 190, 30, 20), line(r, 335, 205, 335, 190),
                                     line(r, 315, 205, 315, 190), line(r, 325, 195, 325, 210),
                                     text(Color::Black(), "F1", 320, 170),
                                     line(b, 325, 200, 400, 200), line(b, 400, 200, 400, 200),
                                     line(b, 325, 200, 225, 200), line(b, 225, 200, 225, 200)}));
}

TEST_F(FilterFixture, FirstDisplayShowsCleanlinessAndFlow) {
    f.display();
    // Each label is drawn twice: the remembered text in light gray to erase it, then the new one
    // in black. Nothing is remembered before the first display, hence the empty texts. The flow
    // literal is split after \xF6 because a hex escape takes in all hex digits that follow, and
    // "de" would be read as part of it.
    EXPECT_EQ(yta.calls, (std::vector<DrawCall>{text(Color::LightGray(), "", 300, 225),
                                                text(Color::Black(), "vpos : 1.00", 300, 225),
                                                text(Color::LightGray(), "", 300, 240),
                                                text(Color::Black(),
                                                     "fl\xF6"
                                                     "de : 0.0 ",
                                                     300, 240)}));
}

}  // namespace
