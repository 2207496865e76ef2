// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/FILTER.h"
#include "model/NOD.h"
#include "model/Steg.h"
#include "model/VENTIL.h"
#include "model/VVXL.h"
#include "tests/model/ComponentTestAccess.h"
#include "tests/model/RecordingSurface.h"

namespace {

// A component that records the calls the step makes on it.
class Spy : public VVS {
  public:
    // The log is held by reference and shared by the spies of a test, so it shows the order of
    // calls across components. It must outlive them.
    Spy(VVS*& first, Graphics& yta, const char* spionnamn, std::vector<std::string>& logg)
        : VVS(first, yta, spionnamn, 0, 0), logg_(logg) {}
    void display() override { logg_.push_back("display " + namn); }
    void dynamik(double dt) override {
        // The comparison is exact on purpose: a step length off by a single bit is logged as
        // "other dt" and fails the test.
        logg_.push_back("dynamik " + namn + (dt == 0.2 ? " 0.2" : " other dt"));
    }

  private:
    std::vector<std::string>& logg_;
};

TEST(Kedja, EachConstructionLinksInFrontOfTheHead) {
    NullGraphics yta;
    std::vector<std::string> anrop;
    VVS* first = nullptr;
    Spy a(first, yta, "A", anrop);
    // The constructor takes the head by reference and moves it to the new component. The first one
    // built gets the old null head as its successor and so ends the chain.
    EXPECT_EQ(first, &a);
    EXPECT_EQ(a.nextkomp(), nullptr);
    Spy b(first, yta, "B", anrop);
    Spy c(first, yta, "C", anrop);
    EXPECT_EQ(first, &c);
    EXPECT_EQ(c.nextkomp(), &b);
    EXPECT_EQ(b.nextkomp(), &a);
}

TEST(Kedja, StepDisplaysThenAdvancesEachComponentInChainOrder) {
    NullGraphics yta;
    std::vector<std::string> anrop;
    VVS* first = nullptr;
    simuleringssteg(first, 0.2);  // an empty chain: nothing happens
    Spy a(first, yta, "A", anrop);
    Spy b(first, yta, "B", anrop);
    simuleringssteg(first, steglangd(kTickIntervalMs));
    // B comes first because it was built last. Each component displays before it advances, so its
    // label shows the state before its own step, and B has already advanced when A displays.
    EXPECT_EQ(anrop, (std::vector<std::string>{"display B", "dynamik B 0.2", "display A",
                                               "dynamik A 0.2"}));
    anrop.clear();
    dynamiksteg(first, 0.2);
    EXPECT_EQ(anrop, (std::vector<std::string>{"dynamik B 0.2", "dynamik A 0.2"}));
}

TEST(Kedja, NameIsACopy) {
    NullGraphics yta;
    VVS* first = nullptr;
    char namn[] = "N1";
    NOD n(first, yta, 2.0, false, namn, 0, 0);
    // Overwrites the caller's buffer after construction; a component that had kept the pointer
    // would now be named "XX".
    std::strcpy(namn, "XX");
    EXPECT_EQ(n.get_namn(), "N1");
    NOD tom(first, yta, 2.0, false, "", 0, 0);
    EXPECT_EQ(tom.get_namn(), "");
}

TEST(Kedja, ComponentsWithoutCommandsIgnoreThemAndAreNeverHit) {
    RecordingSurface yta;
    VVS* first = nullptr;
    NOD a(first, yta, 2.0, false, "A", 100, 100);
    NOD b(first, yta, 1.0, false, "B", 200, 100);
    VENTIL v(first, yta, 10.0, 1.0, "V", 150, 50, &a, &b);
    VVXL vx(first, yta, 10.0, "VX", 150, 100, &a, &b);
    // One valve fills all three backflush roles, so a command that the filter passed on to any of
    // them would show in the check at the end.
    FILTER f(first, yta, 10.0, "F", 150, 150, &a, &b, &v, &v, &v);
    // The valve is left out because it does answer commands and presses.
    for (VVS* k : std::initializer_list<VVS*>{&a, &vx, &f}) {
        for (int dx : {-15, -5, 0, 5, 15}) {
            // Integer division truncates toward zero, so the five offsets are (-15, -5), (-5, -1),
            // (0, 0), (5, 1) and (15, 5).
            EXPECT_EQ(k->klick(k->get_x() + dx, k->get_y() + dx / 3), nullptr);
        }
        EXPECT_FALSE(k->is_pump());
        EXPECT_EQ(k->get_gt(), 0.0);
        k->open();
        k->close();
        k->set_gt(0.7);
        EXPECT_EQ(k->get_gt(), 0.0);
    }
    EXPECT_EQ(ComponentTestAccess::set_vpos(v), 1.0);
}

TEST(Kedja, LabelTextsLongerThanNineteenCharactersAreDrawnAndRememberedWhole) {
    RecordingSurface yta;
    VVS* first = nullptr;
    NOD n(first, yta, 1234567.0, false, "N", 0, 0);  // "Tryck : 1234567.0", 17
    // The value is exact in a double and its label is 22 characters long, 8 of prefix and 14 of
    // number.
    NOD stor(first, yta, 123456789012.5, false, "S", 0, 0);
    n.display();
    stor.display();
    stor.set_redraw_every_label(true);  // overdrawn though unchanged
    stor.display();
    // A first display makes two calls, the gray erasure and the black text, so n owns calls 0 and
    // 1 and stor 2 and 3. Call 4 opens the forced redraw by erasing the remembered text.
    EXPECT_EQ(yta.calls[1].text, "Tryck : 1234567.0");
    EXPECT_EQ(yta.calls[3].text, "Tryck : 123456789012.5");
    EXPECT_EQ(yta.calls[4].text, "Tryck : 123456789012.5") << "overdrawn whole";
    EXPECT_EQ(yta.calls[4].color, Color::LightGray());
}

}  // namespace
