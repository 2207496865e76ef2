// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The retained picture: replayed on the window's surface it gives the very
// pixels the window's own drawing gives, and an onlooker's changes bring
// its picture up to date with no more than what changed.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <map>
#include <tuple>

#include "display/picture/PictureGraphics.h"
#include "display/qt/QtGraphics.h"
#include "model/Steg.h"
#include "runner/PlantRunner.h"

namespace {

const QSize kWindow(790, 571);

// The window's drawing of a plant: the symbols on a cleared surface, then
// the labels as each step draws them.
void draw_symbols(PlantRunner& runner) {
    for (VVS* k = runner.circuit().first; k != nullptr; k = k->nextkomp()) {
        k->rita();
    }
}

void give(PlantRunner& runner, Action action, const char* target, double value = 0.0) {
    ASSERT_TRUE(runner.give(Command{runner.step(), action, target, value, {}}).ok());
}

QImage replayed(const PictureGraphics& picture) {
    QtGraphics surface(kWindow);
    picture.replay(surface);
    return surface.image().copy();
}

TEST(PictureGraphics, ReplayedGivesTheWindowsPixels) {
    QtGraphics window_surface(kWindow);
    PictureGraphics picture;
    PlantRunner window(window_surface, {.keep_history = false, .keep_backtrack = false});
    PlantRunner recorded(picture, {.keep_history = false, .keep_backtrack = false});
    draw_symbols(window);
    draw_symbols(recorded);
    // Commands that move every kind of label, one step at a time and in
    // ticks of several steps (only the last state's labels drawn).
    const struct {
        std::uint64_t steps;
        PlantRunner::Labels labels;
        Action action;
        const char* target;
        double value;
    } phases[] = {
        {3, PlantRunner::Labels::each_step, Action::open, "P1", 0.0},
        {1, PlantRunner::Labels::each_step, Action::set_gt, "V1", 0.3},
        {40, PlantRunner::Labels::each_step, Action::open, "V4", 0.0},
        {25, PlantRunner::Labels::last_step, Action::close, "V1", 0.0},
        {60, PlantRunner::Labels::each_step, Action::close, "P1", 0.0},
        {10, PlantRunner::Labels::last_step, Action::open, "V5", 0.0},
    };
    for (const auto& phase : phases) {
        give(window, phase.action, phase.target, phase.value);
        give(recorded, phase.action, phase.target, phase.value);
        for (std::uint64_t i = 0; i < phase.steps; ++i) {
            const std::uint64_t count = phase.labels == PlantRunner::Labels::last_step ? 5 : 1;
            window.advance(count, phase.labels);
            recorded.advance(count, phase.labels);
            ASSERT_EQ(replayed(picture), window_surface.image()) << "step " << window.step();
        }
    }
    // The whole picture drawn anew, as after a restore.
    window_surface.clear();
    picture.clear();
    draw_symbols(window);
    draw_symbols(recorded);
    redraw_labels(window.circuit().first);
    redraw_labels(recorded.circuit().first);
    EXPECT_EQ(replayed(picture), window_surface.image());
}

// An onlooker's copy of the picture, kept from changes_since() alone.
struct Onlooker {
    std::uint64_t seen = 0;
    std::map<std::uint64_t, PictureGraphics::Item> items;  // by id
    std::map<std::uint64_t, std::uint64_t> order;          // position -> id
    std::uint64_t next = 0;

    PictureGraphics::Changes look(const PictureGraphics& picture) {
        PictureGraphics::Changes changes = picture.changes_since(seen);
        if (changes.full) {
            items.clear();
            order.clear();
        }
        for (const PictureGraphics::Item* item : changes.drawn) {
            for (auto it = order.begin(); it != order.end(); ++it) {
                if (it->second == item->id) {
                    order.erase(it);
                    break;
                }
            }
            items[item->id] = *item;
            order[++next] = item->id;
        }
        for (const std::uint64_t id : changes.removed) {
            items[id].erased = true;
        }
        seen = picture.version();
        return changes;
    }
    // What the onlooker draws, in its order.
    std::vector<std::tuple<int, int, int, int, float, float, std::string>> drawn() const {
        std::vector<std::tuple<int, int, int, int, float, float, std::string>> all;
        for (const auto& [position, id] : order) {
            const PictureGraphics::Item& item = items.at(id);
            if (!item.erased) {
                all.emplace_back(item.a, item.b, item.c, item.d, item.x, item.y, item.text);
            }
        }
        return all;
    }
};

std::vector<std::tuple<int, int, int, int, float, float, std::string>> drawn(
    const PictureGraphics& picture) {
    std::vector<std::tuple<int, int, int, int, float, float, std::string>> all;
    for (const PictureGraphics::Item* item : picture.items()) {
        all.emplace_back(item->a, item->b, item->c, item->d, item->x, item->y, item->text);
    }
    return all;
}

TEST(PictureGraphics, AnOnlookerGetsOnlyWhatChanged) {
    PictureGraphics picture;
    const Pen red(Color::Red());
    const SolidBrush black(Color::Black());
    const SolidBrush gray(Color::LightGray());
    const Font font = TextFont();
    Onlooker late;
    Onlooker early;
    picture.DrawLine(red, 1, 2, 30, 40);
    picture.DrawString("speed : 0.0", font, black, 5.0f, 50.0f);
    PictureGraphics::Changes first = early.look(picture);
    EXPECT_TRUE(first.full);
    EXPECT_EQ(first.drawn.size(), 2u);
    EXPECT_TRUE(first.fonts_changed);
    picture.DrawEllipse(red, 10, 10, 20, 20);
    picture.DrawString("P1", font, black, 5.0f, 20.0f);
    PictureGraphics::Changes more = early.look(picture);
    EXPECT_FALSE(more.full);
    EXPECT_EQ(more.drawn.size(), 2u);
    EXPECT_FALSE(more.fonts_changed);

    // A label refreshed: erased in LightGray, drawn anew. One item changes
    // its words and keeps its id; nothing else is sent.
    const std::uint64_t label_id = picture.items()[1]->id;
    picture.DrawString("speed : 0.0", font, gray, 5.0f, 50.0f);
    picture.DrawString("speed : 0.1", font, black, 5.0f, 50.0f);
    // Drawn again as it stands: no change.
    picture.DrawString("P1", font, black, 5.0f, 20.0f);
    PictureGraphics::Changes refreshed = early.look(picture);
    ASSERT_EQ(refreshed.drawn.size(), 1u);
    EXPECT_EQ(refreshed.drawn[0]->id, label_id);
    EXPECT_EQ(refreshed.drawn[0]->text, "speed : 0.1");
    EXPECT_LE(refreshed.drawn[0]->placed, early.seen) << "only its words changed";
    EXPECT_TRUE(refreshed.removed.empty());
    EXPECT_FALSE(refreshed.fonts_changed);
    EXPECT_TRUE(early.look(picture).drawn.empty()) << "nothing changed since";

    // Erased and not drawn again: removed. A LightGray text on no text of
    // its words changes nothing.
    picture.DrawString("P1", font, gray, 5.0f, 20.0f);
    picture.DrawString("other", font, gray, 5.0f, 50.0f);
    PictureGraphics::Changes erased = early.look(picture);
    EXPECT_TRUE(erased.drawn.empty());
    ASSERT_EQ(erased.removed.size(), 1u);
    EXPECT_EQ(early.drawn(), drawn(picture));

    // The same text in another colour is placed anew.
    picture.DrawString("speed : 0.1", font, SolidBrush(Color::Red()), 5.0f, 50.0f);
    PictureGraphics::Changes recoloured = early.look(picture);
    ASSERT_EQ(recoloured.drawn.size(), 1u);
    EXPECT_EQ(recoloured.drawn[0]->placed, recoloured.drawn[0]->version);

    // Whoever looks late gets the picture as it stands, erased items left
    // out; both onlookers now draw what the surface holds.
    PictureGraphics::Changes whole = late.look(picture);
    EXPECT_TRUE(whole.full);
    EXPECT_EQ(whole.drawn.size(), 3u);
    EXPECT_EQ(late.drawn(), drawn(picture));
    EXPECT_EQ(early.drawn(), drawn(picture));

    // After a clear, everyone starts again from a full picture.
    picture.clear();
    picture.DrawLine(red, 0, 0, 5, 5);
    PictureGraphics::Changes after_clear = early.look(picture);
    EXPECT_TRUE(after_clear.full);
    EXPECT_EQ(after_clear.drawn.size(), 1u);
    EXPECT_EQ(early.drawn(), drawn(picture));
}

}  // namespace

int main(int argc, char** argv) {
    // The window's surface needs the fonts of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
