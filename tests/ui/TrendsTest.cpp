// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trends, the history and the event list through the real windows,
// checked against the log file and the built morvika-sim.

#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/qt/QtGraphics.h"
#include "model/Command.h"
#include "model/PlantValues.h"
#include "tests/TestFiles.h"
#include "tests/ui/PlantWindow.h"
#include "tests/ui/UiHelpers.h"
#include "ui/EventRecorder.h"
#include "ui/Form1.h"
#include "ui/InstructorWindow.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"
#include "ui/SnapshotFiles.h"
#include "ui/SteadyLabel.h"
#include "ui/TrendChart.h"
#include "ui/TrendExport.h"

namespace {

using Window = PlantWindow;

// Runs the plant at x50 until it has taken `steps` steps, then freezes.
bool run_to(Window& w, std::uint64_t steps) {
    w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    return run_until(w, steps);
}

QByteArray exported(Window& w, const TempDir& dir) {
    const QString file = QString::fromStdString((dir.path() / "history.csv").string());
    const QString problem = ui::export_history(file, w.clock->history());
    return problem.isEmpty() ? QByteArray(read_file(file.toStdString()).c_str()) : problem.toUtf8();
}

// The step of the first row of the history whose F1.autorens is 1.
std::uint64_t backflush_start(const PlantHistory& history) {
    const std::size_t autorens = *find_column("F1.autorens");
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (history.row_at(i)[autorens] != 0.0) {
            return history.step_at(i);
        }
    }
    return 0;
}

// True if a pixel within `tolerance` of `colour` lies in `area` of `picture`.
bool shows(const QImage& picture, const QRect& area, QColor colour, int tolerance = 12) {
    const QRect within = area & picture.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

class TrendsTest : public QObject {
    Q_OBJECT

  private slots:
    void history_exports_as_the_simulator_and_is_cut_by_restores();
    void events_are_worded_with_their_log_lines_and_marked_on_the_chart();
    void charts_on_screen_are_the_charts_drawn_whole();
    void lines_are_history_rows_keeping_every_extreme();
};

void TrendsTest::history_exports_as_the_simulator_and_is_cut_by_restores() {
    Window w;
    QVERIFY(start_pump_frozen(w));
    QVERIFY(run_to(w, 1000));
    const std::uint64_t steps = w.clock->step();
    const TempDir dir;

    // The export is the simulator's output for the same command, byte for byte.
    const QByteArray sim = sim_output({"--steps", std::to_string(steps), "--at", "0:open:P1"});
    QVERIFY(sim.startsWith("step,N1.tryck,"));
    QCOMPARE(exported(w, dir), sim);
    QCOMPARE(w.clock->history().size(), steps + 1);

    // Back to 3:00: the rows after step 900 are gone.
    const QString saved = QString::fromStdString((dir.path() / "at-end.morvika").string());
    QCOMPARE(ui::save_snapshot(saved, *w.clock), QString());
    QVERIFY(w.clock->backtrack_to(w.clock->backtrack_points().size() - 1).ok());
    QCOMPARE(w.clock->step(), std::uint64_t{900});
    QCOMPARE(exported(w, dir), sim_output({"--steps", "900", "--at", "0:open:P1"}));

    // A loaded snapshot starts a history of its own; a reset one at step 0.
    QCOMPARE(ui::load_snapshot(saved, *w.clock), QString());
    QCOMPARE(w.clock->history().size(), std::size_t{1});
    QCOMPARE(w.clock->history().step_at(0), steps);
    w.clock->reset();
    QCOMPARE(exported(w, dir), sim_output({"--steps", "0"}));

    // A place that cannot be written is named, and nothing is left there.
    const QString nowhere = QString::fromStdString((dir.path() / "no" / "x.csv").string());
    QVERIFY(ui::export_history(nowhere, w.clock->history()).contains(nowhere));
    QVERIFY(!QFile::exists(nowhere));

    // As a snapshot is saved: a link stays a link and its target gets the
    // history, a private file stays private, a named pipe is not replaced.
    const QByteArray expected = exported(w, dir);
    std::filesystem::create_directory(dir.path() / "kept");
    std::ofstream(dir.path() / "kept" / "target.csv") << "old\n";
    ::chmod((dir.path() / "kept" / "target.csv").c_str(), 0600);
    std::filesystem::create_symlink("kept/target.csv", dir.path() / "link.csv");
    const QString link = QString::fromStdString((dir.path() / "link.csv").string());
    QCOMPARE(ui::export_history(link, w.clock->history()), QString());
    QVERIFY(std::filesystem::is_symlink(dir.path() / "link.csv"));
    QCOMPARE(QByteArray::fromStdString(read_file(dir.path() / "kept" / "target.csv")), expected);
    QCOMPARE(std::filesystem::status(dir.path() / "kept" / "target.csv").permissions(),
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    NamedPipe pipe(dir.path() / "pipe.csv");
    const QString to_pipe =
        ui::export_history(QString::fromStdString(pipe.string()), w.clock->history());
    QVERIFY2(to_pipe.contains(QStringLiteral("not a regular file")), qPrintable(to_pipe));
    QVERIFY(std::filesystem::is_fifo(pipe.path()));
    QVERIFY(!pipe.done());
}

void TrendsTest::events_are_worded_with_their_log_lines_and_marked_on_the_chart() {
    Window w;
    QVERIFY(start_pump_frozen(w));
    choose(w.form, QPoint(400, 300), QStringLiteral("St\u00e4ng"));  // V4, closed already
    QVERIFY(show_active(w.form));
    QTest::keyClick(&w.form, Qt::Key_F2);
    auto* window = w.form.findChild<ui::InstructorWindow*>();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->resize(1180, 760);
    QVERIFY(run_to(w, 900));

    // The list words the log file's lines, in the file's order, and each
    // row's tip holds its line, decoded: the two commands, then the
    // backflush's start; between them the alarms' changes, which the log
    // does not hold.
    const QList<QByteArray> lines = w.log.content().split('\n');
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines.last().isEmpty());
    auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("eventList"));
    const auto* recorder = w.form.findChild<ui::EventRecorder*>();
    QCOMPARE(list->model()->rowCount(), static_cast<int>(recorder->events().size()));
    std::vector<int> logged;
    for (std::size_t i = 0; i < recorder->events().size(); ++i) {
        const EventKind kind = recorder->events()[i].kind;
        if (kind == EventKind::command || kind == EventKind::backflush) {
            logged.push_back(static_cast<int>(i));
        }
    }
    QCOMPARE(logged.size(), std::size_t{5});
    const QStringList words = {QStringLiteral("P1 started"), QStringLiteral("V4 closed"),
                               QStringLiteral("Backflush: V4 opened"),
                               QStringLiteral("Backflush: V5 opened"),
                               QStringLiteral("Backflush: V2 closed")};
    for (int i = 0; i < 5; ++i) {
        QVERIFY(lines[i].endsWith('\r'));
        const int row = logged[static_cast<std::size_t>(i)];
        QCOMPARE(cell_text(*list, row, 2), words[i]);
        QVERIFY(list->model()
                    ->index(row, 2)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("\nLog: ") +
                              fran_cp1252(lines[i].chopped(1).constData())));
    }
    // The filter commands at the start of the step in which it backflushes.
    const std::uint64_t start = backflush_start(w.clock->history());
    QVERIFY(start > 0);
    QCOMPARE(cell_text(*list, logged[0], 0), QStringLiteral("0:00"));
    QCOMPARE(cell_text(*list, logged[2], 0), ui::plant_time_text(start - 1));

    // The chart shows the chosen trends in their colours and the backflush
    // where it began.
    auto* trends = window->findChild<ui::TrendChart*>();
    trends->refresh();
    QApplication::processEvents();
    auto* filter = window->findChild<ui::TrendView*>(QStringLiteral("trendFilter"));
    auto* flows = window->findChild<ui::TrendView*>(QStringLiteral("trendFlows"));
    auto* pressures = window->findChild<ui::TrendView*>(QStringLiteral("trendPressures"));
    auto* positions = window->findChild<ui::TrendView*>(QStringLiteral("trendPositions"));
    QVERIFY(filter->isVisible() && flows->isVisible() && pressures->isVisible());
    QVERIFY(!positions->isVisible());
    const QImage picture = filter->grab().toImage();
    const QRect plot = filter->chart()->plotArea().toRect();
    QVERIFY(shows(picture, plot, ui::trend_colour(3, 0)));
    QVERIFY(shows(flows->grab().toImage(), plot, ui::trend_colour(1, 5)));
    QVERIFY(shows(pressures->grab().toImage(), plot, ui::trend_colour(0, 2)));

    auto* x = static_cast<QValueAxis*>(filter->chart()->axes(Qt::Horizontal).first());
    const double minute = static_cast<double>(start - 1) / 300.0;
    const int at = qRound(plot.left() + (minute - x->min()) / (x->max() - x->min()) * plot.width());
    const QColor marker(ui::kMarkerColour);
    QVERIFY(shows(picture, QRect(at - 1, plot.top(), 3, plot.height()), marker, 0));
    QVERIFY(!shows(picture, QRect(at + 20, plot.top(), 30, plot.height()), marker, 0));

    // The picture saved is the charts as shown.
    const TempDir dir;
    const QString png = QString::fromStdString((dir.path() / "trends.png").string());
    QCOMPARE(ui::save_picture(png, trends->picture()), QString());
    const QImage saved(png);
    QCOMPARE(saved.size(), trends->picture().size());
    QVERIFY(shows(saved, saved.rect(), ui::trend_colour(3, 0)));

    // Unchecking N3.tryck leaves no pressure to show; the span sets the axis.
    auto* chooser = window->findChild<ui::ValueChooser*>();
    chooser->set_checked({QStringLiteral("P1.flode"), QStringLiteral("F1.vpos")});
    QVERIFY(!pressures->isVisible());
    trends->set_span(1);
    QCOMPARE(x->max() - x->min(), 1.0);

    // Going back before the backflush takes its markers away, not its lines:
    // its rows stay, greyed and marked undone, and the two commands before
    // it stay as they were.
    QVERIFY(w.clock->backtrack_to(w.clock->backtrack_points().size() - 2).ok());
    QVERIFY(w.clock->step() < start);
    const auto logged_markers =
        std::count_if(recorder->markers().begin(), recorder->markers().end(), [](const auto& e) {
            return e.kind == EventKind::command || e.kind == EventKind::backflush;
        });
    QCOMPARE(logged_markers, 2);
    QCOMPARE(list->model()->rowCount(), static_cast<int>(recorder->events().size()));
    for (int i = 0; i < 5; ++i) {
        const int row = logged[static_cast<std::size_t>(i)];
        const QString line = words[i];
        const QModelIndex cell = list->model()->index(row, 2);
        if (i < 2) {
            QCOMPARE(cell_text(*list, row, 2), line);
            QVERIFY(!cell.data(Qt::ForegroundRole).isValid());
        } else {
            QCOMPARE(cell_text(*list, row, 2),
                     QStringLiteral("%1 (undone)").arg(ui::isolated(line)));
            QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        }
    }
}

void TrendsTest::charts_on_screen_are_the_charts_drawn_whole() {
    // A refresh repaints only what it changed: the lines, the strip of the
    // markers, an axis moved on; a tick, only the plant time's text. What the screen shows must
    // still be what drawing each chart whole gives, through pages of the time axis, markers coming
    // and going off the left edge, and value axes rescaled.
    Window w;
    QVERIFY(start_pump_frozen(w));
    ui::InstructorWindow* window = open_instructor_window(w);
    QVERIFY(window != nullptr);
    auto* trends = window->findChild<ui::TrendChart*>();
    trends->set_span(1);  // the time axis moves on every 0.4 min, 120 steps
    const auto views = window->findChildren<ui::TrendView*>();
    const auto matches = [&]() -> QString {
        trends->refresh();
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
        const QImage screen = on_screen(*window);
        int compared = 0;
        for (ui::TrendView* view : views) {
            if (!view->isVisible()) {
                continue;
            }
            ++compared;
            const QRect at(view->mapTo(window, QPoint(0, 0)), view->size());
            if (screen.copy(at) != painted(*view)) {
                return view->objectName() + QStringLiteral(" at step ") +
                       QString::number(w.clock->step());
            }
        }
        // The plant time above them repaints only as far as its texts reach.
        auto* time = window->findChild<ui::SteadyLabel*>(QStringLiteral("timeLabel"));
        if (screen.copy(QRect(time->mapTo(window, QPoint(0, 0)), time->size())) != painted(*time)) {
            return QStringLiteral("the time label at step ") + QString::number(w.clock->step());
        }
        return compared == 3 ? QString() : QStringLiteral("not three charts shown");
    };
    QCOMPARE(matches(), QString());
    const char* const valves[] = {"V1", "V3", "V1", "V3"};
    for (int i = 0; i < 24; ++i) {
        // Now and then a command, marked on the charts; the pressure and
        // flow swing, and their axes follow.
        if (i % 6 == 0) {
            const Action action = i % 12 == 0 ? Action::close : Action::open;
            QVERIFY(w.clock->give({w.clock->step(), action, valves[i / 6], 0.0, {}}).ok());
        }
        for (int s = 0; s < 37; ++s) {
            w.clock->step_once();
        }
        QCOMPARE(matches(), QString());
    }
    // Back before the last commands: their markers go. A reset leaves the
    // shortest plant time.
    QVERIFY(w.clock->backtrack_to(w.clock->backtrack_points().size() - 3).ok());
    QCOMPARE(matches(), QString());
    w.clock->reset();
    QCOMPARE(matches(), QString());
}

void TrendsTest::lines_are_history_rows_keeping_every_extreme() {
    // Through the first backflush, whose flows jump within a step or two:
    // each line is drawn from rows of the history, its least and greatest
    // values are those of the rows across the chart, and it has about a
    // point per pixel, not one per step.
    Window w;
    QVERIFY(start_pump_frozen(w));
    ui::InstructorWindow* window = open_instructor_window(w);
    QVERIFY(window != nullptr);
    window->findChild<ui::ValueChooser*>()->set_checked(
        {QStringLiteral("N3.tryck"), QStringLiteral("V2.flode"), QStringLiteral("V4.flode"),
         QStringLiteral("P1.flode"), QStringLiteral("F1.vpos")});
    QVERIFY(run_to(w, 1000));
    QVERIFY(backflush_start(w.clock->history()) != 0);
    auto* trends = window->findChild<ui::TrendChart*>();
    trends->refresh();
    const PlantHistory& history = w.clock->history();
    constexpr double kStepsPerMinute = 300.0;
    int lines = 0;
    for (ui::TrendView* view : window->findChildren<ui::TrendView*>()) {
        if (!view->isVisible()) {
            continue;
        }
        const auto* x = static_cast<const QValueAxis*>(view->chart()->axes(Qt::Horizontal).first());
        const double width = view->chart()->plotArea().width();
        for (QAbstractSeries* shown : view->chart()->series()) {
            auto* series = static_cast<QLineSeries*>(shown);
            if (!series->isVisible()) {
                continue;
            }
            ++lines;
            const std::size_t column = *find_column(series->name().toStdString());
            const QList<QPointF> points = series->points();
            QVERIFY(!points.isEmpty());
            QVERIFY2(points.size() <= width + 2, qPrintable(series->name()));
            double low = HUGE_VAL;
            double high = -HUGE_VAL;
            for (std::size_t i = history.first_from(
                     static_cast<std::uint64_t>(std::ceil(x->min() * kStepsPerMinute)));
                 i < history.size(); ++i) {
                low = std::min(low, history.row_at(i)[column]);
                high = std::max(high, history.row_at(i)[column]);
            }
            QVERIFY(high > low);
            double drawn_low = HUGE_VAL;
            double drawn_high = -HUGE_VAL;
            for (const QPointF& point : points) {
                const auto step =
                    static_cast<std::uint64_t>(std::llround(point.x() * kStepsPerMinute));
                const std::size_t row = history.first_from(step);
                QVERIFY(row < history.size());
                QCOMPARE(static_cast<double>(history.step_at(row)) / kStepsPerMinute, point.x());
                QCOMPARE(history.row_at(row)[column], point.y());
                drawn_low = std::min(drawn_low, point.y());
                drawn_high = std::max(drawn_high, point.y());
            }
            QCOMPARE(drawn_low, low);
            QCOMPARE(drawn_high, high);
        }
    }
    QCOMPARE(lines, 5);
}

int run_trends_test(int argc, char** argv) {
    TrendsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrendsTest.moc"
