// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The operator window draws a value label only when its text changes, or
// when a changed label's overdrawn text may have touched it, and copies only
// what was drawn to the screen. The picture must stay pixel for pixel what
// drawing every label anew at every step gives, over a run with commands, a
// backflush and malfunctions, one step at a time and fifty at a time, in
// each of the fonts the schematic's may resolve to (see tests/CMakeLists.txt);
// a plant at rest draws no label; and what reaches the screen must be the
// whole surface.
#include <QApplication>
#include <QImage>
#include <QSize>
#include <QTest>
#include <string>
#include <vector>

#include "display/qt/QtGraphics.h"
#include "model/Command.h"
#include "model/Steg.h"
#include "runner/PlantRunner.h"
#include "tests/CircuitValues.h"
#include "tests/TestFont.h"
#include "tests/ui/PlantWindow.h"

namespace {

// The window's surface, counting the texts drawn in Black: after the
// symbols, the labels drawn.
class CountingSurface final : public Graphics {
  public:
    explicit CountingSurface(QtGraphics& surface) : surface_(surface) {}
    void DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) override {
        surface_.DrawLine(pen, x1, y1, x2, y2);
    }
    void DrawEllipse(const Pen& pen, int x, int y, int w, int h) override {
        surface_.DrawEllipse(pen, x, y, w, h);
    }
    void DrawRectangle(const Pen& pen, int x, int y, int w, int h) override {
        surface_.DrawRectangle(pen, x, y, w, h);
    }
    void DrawString(const char* text, const Font& font, const SolidBrush& brush, float x,
                    float y) override {
        black_texts += brush.color == Color::Black() ? 1 : 0;
        surface_.DrawString(text, font, brush, x, y);
    }
    PixelBox TextBox(const char* text, const Font& font, float x, float y) override {
        return surface_.TextBox(text, font, x, y);
    }

    long black_texts = 0;

  private:
    QtGraphics& surface_;
};

// A plant on a surface of the window's size, its symbols drawn as the
// window draws them at its first show.
struct DrawnPlant {
    DrawnPlant() {
        for (VVS* k = runner.circuit().first; k != nullptr; k = k->nextkomp()) {
            k->rita();
        }
        counted.black_texts = 0;
    }
    // The labels drawn since the last call.
    long take_labels_drawn() {
        const long drawn = counted.black_texts;
        counted.black_texts = 0;
        return drawn;
    }
    QtGraphics canvas{QSize(790, 571)};
    CountingSurface counted{canvas};
    PlantRunner runner{counted, {}};
};

// Five valves and the pump with three labels, the filter with two, the
// nodes and the heat exchanger with one.
constexpr long kLabels = 5 * 3 + 3 + 2 + 8 + 1;

}  // namespace

class LabelRedrawTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void picture_is_what_drawing_every_label_gives();
    void a_plant_at_rest_draws_no_label();
    void screen_shows_the_whole_surface();
};

void LabelRedrawTest::initTestCase() {
    const QString mismatch = test_font_mismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void LabelRedrawTest::picture_is_what_drawing_every_label_gives() {
    // `changed` draws only changed labels, as the window does; `every`
    // draws every label anew at every refresh (overdrawn in the background
    // colour and drawn again), as each step did before labels were skipped.
    DrawnPlant changed;
    DrawnPlant every;
    for (VVS* k = every.runner.circuit().first; k != nullptr; k = k->nextkomp()) {
        k->set_redraw_every_label(true);
    }
    // The pump started, V1 throttled and opened again, malfunctions on
    // values and valves and their repairs; the filter backflushes by itself
    // at about step 755.
    const std::vector<std::string> commands = {
        "0:open:P1",
        "100:close:V1",
        "180:open:V1",
        "250:fail:N3.tryck:bias:5",
        "300:fail:P1.flode:frozen",
        "400:fail:V3:leak:0.3",
        "520:repair:N3.tryck",
        "700:fail:F1:fouling:3",
        "900:repair:all",
        "1300:close:V3",
        "1500:open:V3",
    };
    for (DrawnPlant* plant : {&changed, &every}) {
        for (const std::string& text : commands) {
            const Result<Command> command = parse_command(text);
            QVERIFY2(command.ok(), text.c_str());
            QVERIFY2(plant->runner.schedule(*command).ok(), text.c_str());
        }
    }
    bool backflushed = false;
    int labels_left = 0;  // steps in which some label was left as it stood
    long drawn = 0;       // labels the skipping plant drew at x1
    for (int call = 0; call < 1000 + 20; ++call) {
        // A step at a time, as at x1, then fifty a call, as at x50.
        const std::uint64_t count = call < 1000 ? 1 : 50;
        changed.runner.advance(count, PlantRunner::Labels::each_step);
        every.runner.advance(count, PlantRunner::Labels::each_step);
        const QImage& a = changed.canvas.image();
        const QImage& b = every.canvas.image();
        if (a != b) {
            QFAIL(qPrintable(
                QStringLiteral("pictures differ after step %1").arg(changed.runner.step())));
        }
        backflushed = backflushed || flag(changed.runner.circuit(), "F1.autorens");
        labels_left += changed.canvas.take_changed() != every.canvas.take_changed() ? 1 : 0;
        if (call < 1000) {
            drawn += changed.take_labels_drawn();
        }
    }
    qInfo("labels drawn at x1 in a busy run: %ld of %ld", drawn, 1000 * kLabels);
    QVERIFY(backflushed);
    // The skipping did happen: most steps drew less than every label, and
    // most labels were left as they stood, those near a change too.
    QVERIFY(labels_left > 500);
    QVERIFY(drawn < 1000 * kLabels / 4);
}

void LabelRedrawTest::a_plant_at_rest_draws_no_label() {
    // The pump stopped, the pressures settled in some 500 steps: every
    // label is left as it stands, at x1 and at x50, though the filter's
    // warning is drawn (erased) at every step.
    DrawnPlant plant;
    plant.runner.advance(1, PlantRunner::Labels::each_step);
    QCOMPARE(plant.take_labels_drawn(), kLabels);
    plant.runner.advance(1000, PlantRunner::Labels::last_step);
    plant.runner.advance(1, PlantRunner::Labels::each_step);
    QVERIFY(plant.take_labels_drawn() > 0);
    for (int call = 0; call < 200 + 5; ++call) {
        plant.runner.advance(call < 200 ? 1 : 50, PlantRunner::Labels::each_step);
    }
    QCOMPARE(plant.take_labels_drawn(), 0L);
}

void LabelRedrawTest::screen_shows_the_whole_surface() {
    // Only what a tick drew goes to the screen; what the screen shows must
    // still be the whole surface, through ticks at x1 and x50, a command and
    // a backtrack that draws everything anew.
    PlantWindow w;
    QVERIFY(start_pump_frozen(w));
    const auto matches = [&w] {
        QTest::qWait(450);  // a tick takes what was drawn to the screen
        QApplication::processEvents();
        return on_screen(w.form) == painted(w.form);
    };
    QVERIFY(run_until(w, 40));
    QVERIFY(matches());
    choose(w.form, QPoint(190, 450), QStringLiteral("St\u00e4ng"));  // V1
    QVERIFY(run_until(w, 60));
    QVERIFY(matches());
    w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    QVERIFY(run_until(w, 800));
    QVERIFY(matches());
    QVERIFY(w.clock->backtrack_to(w.clock->backtrack_points().size() - 1).ok());
    QVERIFY(matches());
    w.clock->step_once();
    QVERIFY(matches());
}

int run_label_redraw_test(int argc, char** argv) {
    LabelRedrawTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LabelRedrawTest.moc"
