// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which unchanged labels a refresh draws again, on a surface whose glyphs
// and boxes the test chooses: a label that changed touches the overlapping
// labels after it at the same refresh and those before it at the next;
// labels apart from it are left as they stand. And on such a surface the
// picture stays what drawing every label at every step gives.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/FILTER.h"
#include "model/LabelBoard.h"
#include "model/NOD.h"
#include "model/Steg.h"
#include "model/VENTIL.h"
#include "tests/model/ComponentTestAccess.h"

namespace {

// A surface of pixels with glyphs of its own: a character takes a cell six
// pixels wide and nine high, and sets a pattern of it that depends on the
// character, reaching a pixel into the next cell. A text's box is exactly
// the cells it may set. Lines and shapes are not kept.
class PixelSurface final : public Graphics {
  public:
    static constexpr int kAdvance = 6;
    static constexpr int kHeight = 9;

    void DrawLine(const Pen&, int, int, int, int) override {}
    void DrawEllipse(const Pen&, int, int, int, int) override {}
    void DrawRectangle(const Pen&, int, int, int, int) override {}
    void DrawString(const char* text, const Font&, const SolidBrush& brush, float x,
                    float y) override {
        if (brush.color == Color::Black()) {
            black.emplace_back(text, static_cast<int>(x));
        }
        const auto left = static_cast<int>(x);
        const auto top = static_cast<int>(y);
        for (std::size_t k = 0; text[k] != '\0'; ++k) {
            const unsigned c = static_cast<unsigned char>(text[k]);
            for (int row = 0; row < kHeight; ++row) {
                for (int col = 0; col <= kAdvance; ++col) {
                    if ((c * 131 + static_cast<unsigned>(row * 17 + col * 29)) % 3 != 0) {
                        pixels[{left + static_cast<int>(k) * kAdvance + col, top + row}] =
                            brush.color;
                    }
                }
            }
        }
    }
    PixelBox TextBox(const char* text, const Font&, float x, float y) override {
        if (*text == '\0') {
            return {};
        }
        const auto left = static_cast<int>(x);
        const auto top = static_cast<int>(y);
        return {left, top, left + static_cast<int>(std::strlen(text)) * kAdvance,
                top + kHeight - 1};
    }

    // The pixels set so far, by (x, y); a pixel never set is not there.
    std::map<std::pair<int, int>, Color> pixels;
    // The texts drawn in Black, and at which x.
    std::vector<std::pair<std::string, int>> black;
};

// Fixed nodes on one surface, their labels on one board: `a` and `b`
// overlap, `a` earlier in the walk; `c` stands apart. A label is 11
// characters, 66 pixels: "Tryck : 1.0".
struct ThreeNodes {
    ThreeNodes() {
        for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
            k->set_label_board(&board);
        }
    }
    // The x of the labels drawn in Black by a refresh of every label with
    // the pressures given.
    std::vector<int> refresh(double pa, double pb, double pc) {
        ComponentTestAccess::satt_tillstand(a, pa, 0.0, 0.0, 0.0);
        ComponentTestAccess::satt_tillstand(b, pb, 0.0, 0.0, 0.0);
        ComponentTestAccess::satt_tillstand(c, pc, 0.0, 0.0, 0.0);
        yta.black.clear();
        refresh_labels(first);
        std::vector<int> drawn;
        for (const auto& [text, x] : yta.black) {
            drawn.push_back(x);
        }
        return drawn;
    }

    PixelSurface yta;
    LabelBoard board;
    VVS* first = nullptr;
    // Built last first: the walk visits a, then b, then c. Their labels
    // stand at x + 5: 5, 65 and 205.
    NOD c{first, yta, 1.0, false, "C", 200, 0};
    NOD b{first, yta, 1.0, false, "B", 60, 0};
    NOD a{first, yta, 1.0, false, "A", 0, 0};
};

constexpr int kA = 5;
constexpr int kB = 65;
constexpr int kC = 205;

TEST(LabelBoard, ALabelThatChangedTouchesOverlappingLabelsAfterItNowAndBeforeItNext) {
    struct Case {
        const char* what;
        double pa, pb, pc;  // the pressures at the second refresh
        std::vector<int> now;
        std::vector<int> next;  // at the third, all as at the second
    };
    const Case cases[] = {
        {"none changes", 1.0, 1.0, 1.0, {}, {}},
        {"the earlier changes: the later is drawn now", 2.0, 1.0, 1.0, {kA, kB}, {}},
        {"the later changes: the earlier is drawn next", 1.0, 2.0, 1.0, {kB}, {kA}},
        {"both change", 2.0, 2.0, 1.0, {kA, kB}, {kA}},
        {"the one apart changes alone", 1.0, 1.0, 2.0, {kC}, {}},
        {"a longer text too", 1.0, 12.5, 1.0, {kB}, {kA}},
    };
    for (const Case& c : cases) {
        ThreeNodes nodes;
        EXPECT_EQ(nodes.refresh(1.0, 1.0, 1.0), (std::vector<int>{kA, kB, kC})) << c.what;
        EXPECT_EQ(nodes.refresh(c.pa, c.pb, c.pc), c.now) << c.what;
        EXPECT_EQ(nodes.refresh(c.pa, c.pb, c.pc), c.next) << c.what;
        EXPECT_EQ(nodes.refresh(c.pa, c.pb, c.pc), std::vector<int>{}) << c.what;
    }
}

TEST(LabelBoard, ARedrawOfEveryLabelTouchesNoOther) {
    ThreeNodes nodes;
    nodes.refresh(1.0, 1.0, 1.0);
    nodes.b.set_redraw_every_label(true);
    EXPECT_EQ(nodes.refresh(1.0, 1.0, 1.0), std::vector<int>{kB});
    nodes.b.set_redraw_every_label(false);
    EXPECT_EQ(nodes.refresh(1.0, 1.0, 1.0), std::vector<int>{});
}

TEST(LabelBoard, ComponentsWithoutABoardDrawOnlyWhatChanged) {
    PixelSurface yta;
    VVS* first = nullptr;
    NOD b(first, yta, 1.0, false, "B", 60, 0);
    NOD a(first, yta, 1.0, false, "A", 0, 0);
    refresh_labels(first);
    ComponentTestAccess::satt_tillstand(b, 2.0, 0.0, 0.0, 0.0);
    yta.black.clear();
    refresh_labels(first);
    refresh_labels(first);
    ASSERT_EQ(yta.black.size(), 1u);
    EXPECT_EQ(yta.black[0].second, kB);
}

TEST(LabelBoard, LabelsOnTheBoardGiveThePictureOfDrawingEveryLabel) {
    // Nodes whose labels overlap in rows and columns, a valve whose three
    // labels stand 15 pixels apart, and a filter whose blinking warning
    // covers a node's label, stepped with random pressures: one chain draws
    // only what its board asks for, the other every label at every step.
    struct Plant {
        explicit Plant(bool every) {
            for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
                k->set_label_board(&board);
                k->set_redraw_every_label(every);
            }
            // Below the warning's threshold and with no flow: it blinks at
            // every step and the filter never backflushes.
            ComponentTestAccess::satt_tillstand(f, 0.3, false, false);
        }
        PixelSurface yta;
        LabelBoard board;
        VVS* first = nullptr;
        NOD in{first, yta, 1.0, false, "IN", 400, 400};
        NOD ut{first, yta, 1.0, false, "UT", 500, 400};
        // Their labels at (x + 5, y + 20).
        NOD n0{first, yta, 1.0, false, "N0", 0, 0};
        NOD n1{first, yta, 1.0, false, "N1", 40, 0};
        NOD n2{first, yta, 1.0, false, "N2", 80, 5};
        NOD n3{first, yta, 1.0, false, "N3", 20, 8};
        NOD n4{first, yta, 1.0, false, "N4", 60, 12};
        NOD n5{first, yta, 1.0, false, "N5", 100, 60};  // under the warning
        std::array<NOD*, 6> nodes{&n0, &n1, &n2, &n3, &n4, &n5};
        // Its labels at (5, 25), (5, 40) and (5, 55), across N0's.
        VENTIL v{first, yta, 10.0, 0.5, "V", 30, 0, &in, &ut};
        // Its warning at (95, 80); its labels at (75, 155) and (75, 170).
        FILTER f{first, yta, 10.0, "F", 100, 130, &in, &ut, &v, &v, &v};
    };
    Plant changed(false);
    Plant every(true);
    std::mt19937 random(20260103);
    std::uniform_int_distribution<int> pick(0, 40);
    int left_as_they_stood = 0;
    for (int step = 0; step < 2000; ++step) {
        for (std::size_t i = 0; i < changed.nodes.size(); ++i) {
            // Mostly unchanged; now and then a new value, of one or two
            // integer digits.
            const int r = pick(random);
            if (r < 4) {
                const double p = r * 4.5 - 0.5 * static_cast<double>(i);
                ComponentTestAccess::satt_tillstand(*changed.nodes[i], p, 0.0, 0.0, 0.0);
                ComponentTestAccess::satt_tillstand(*every.nodes[i], p, 0.0, 0.0, 0.0);
            }
        }
        changed.yta.black.clear();
        every.yta.black.clear();
        simuleringssteg(changed.first, 0.2);
        simuleringssteg(every.first, 0.2);
        ASSERT_EQ(changed.yta.pixels, every.yta.pixels) << "after step " << step;
        left_as_they_stood += static_cast<int>(every.yta.black.size() - changed.yta.black.size());
    }
    // The valve's opening moves for some steps; the rest is mostly still.
    EXPECT_GT(left_as_they_stood, 2000 * 5);
}

}  // namespace
