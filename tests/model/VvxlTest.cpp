// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/VVXL.h"

#include <gtest/gtest.h>

#include "model/NOD.h"
#include "tests/model/ComponentTestAccess.h"
#include "tests/model/RecordingSurface.h"

namespace {

// Checks the flow and the drawing of a VVXL set between two NODs, against a surface that records
// the draw calls. run_step sets the state of both nodes and then steps vx alone, so the flow read
// afterwards comes from that one step. The members are built in the order written: vx takes the
// addresses of in and ut, so both stand above it and outlive it.
struct VvxlFixture : ::testing::Test {
    RecordingSurface yta;
    VVS* first = nullptr;
    NOD in{first, yta, 0.0, true, "N3", 600, 450};
    NOD ut{first, yta, 0.0, true, "N4", 600, 300};
    VVXL vx{first, yta, 10.0, "VX1", 600, 375, &in, &ut};

    void run_step(double p_in, double p_ut) {
        ComponentTestAccess::satt_tillstand(in, p_in, 0.05, 0.001, 0.0);
        ComponentTestAccess::satt_tillstand(ut, p_ut, 0.05, 0.001, 0.0);
        vx.dynamik(0.2);
    }
};

TEST_F(VvxlFixture, FixedAdmittanceFlowWithDeadBand) {
    // With the admittance 10.0, a difference of 4.0 gives 10 * sqrt(4.0) = 20.0, signed by
    // direction. The last case would give about 0.03 by that rule; the dead band makes it 0.0.
    const struct {
        double p_in, p_ut, flode;
    } fall[] = {{4.0, 0.0, 20.0}, {0.0, 4.0, -20.0}, {3.0, 3.0, 0.0}, {0.00001, 0.0, 0.0}};
    for (const auto& f : fall) {
        run_step(f.p_in, f.p_ut);
        EXPECT_EQ(ComponentTestAccess::flode(vx), f.flode) << f.p_in << " " << f.p_ut;
        // The sum is this case's flow alone, with nothing left from the case before.
        EXPECT_EQ(ComponentTestAccess::summaflode(ut), f.flode);
        in.dynamik(0.2);
        ut.dynamik(0.2);
    }
}

TEST_F(VvxlFixture, SymbolAndLabelWithoutTrailingBlank) {
    vx.rita();
    run_step(4.0, 0.0);
    vx.display();
    const Color r = Color::Red();
    const Color b = Color::Blue();
    // The literal is split after \xF6 because the d and e that follow would be read as more hex
    // digits.
    EXPECT_EQ(yta.calls, (std::vector<DrawCall>{
                             rectangle(r, 590, 355, 20, 40), line(r, 590, 355, 610, 365),
                             line(r, 610, 365, 590, 375), line(r, 590, 375, 610, 385),
                             line(r, 610, 385, 590, 395), text(Color::Black(), "VX1", 615, 345),
                             line(b, 600, 375, 600, 375), line(b, 600, 375, 600, 450),
                             line(b, 600, 375, 600, 375), line(b, 600, 375, 600, 300),
                             text(Color::LightGray(), "", 620, 375),
                             text(Color::Black(),
                                  "fl\xF6"
                                  "de : 20.0",
                                  620, 375)}));
}

}  // namespace
