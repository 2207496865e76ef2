// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's controls through the real windows: F2 and the window,
// run and freeze, one step, speeds, reset, backtrack and snapshots, checked
// against the built morvika-sim for the same commands at the same steps.

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "display/qt/QtGraphics.h"
#include "model/Snapshot.h"
#include "tests/CircuitValues.h"
#include "tests/TestFiles.h"
#include "tests/ui/PlantWindow.h"
#include "tests/ui/SteadyLabelTestAccess.h"
#include "tests/ui/UiHelpers.h"
#include "ui/Form1.h"
#include "ui/InstructorWindow.h"
#include "ui/PlantClock.h"
#include "ui/SnapshotFiles.h"
#include "ui/SteadyLabel.h"
#include "ui/TrendChart.h"

namespace {

using Window = PlantWindow;

ui::InstructorWindow* instructor(Window& w) {
    return w.form.findChild<ui::InstructorWindow*>();
}

template <class T>
T* part(Window& w, const char* name) {
    return instructor(w)->findChild<T*>(QLatin1String(name));
}

// Opens the instructor window with F2 in the plant window.
bool open_instructor(Window& w) {
    return open_instructor_window(w) != nullptr;
}

// The plant's state as its snapshot text.
std::string state_text(Window& w) {
    return snapshot::to_text(w.clock->capture());
}

}  // namespace

class InstructorTest : public QObject {
    Q_OBJECT

  private slots:
    void f2_opens_the_window_and_closing_changes_nothing();
    void frozen_plant_takes_no_steps_but_takes_commands();
    void each_speed_takes_its_steps_per_tick();
    void reset_and_backtrack_return_to_earlier_states();
    void snapshots_load_back_and_bad_ones_change_nothing();
    void commands_are_listed_when_the_log_cannot_be_written();
    void hostile_snapshot_files_are_refused_at_once();
    void chosen_backtrack_point_stays_chosen_while_the_plant_runs();
    void the_readme_walk_through_works_as_written();
    void file_names_in_messages_show_as_they_are();
};

void InstructorTest::f2_opens_the_window_and_closing_changes_nothing() {
    Window w;
    QVERIFY(show_active(w.form));
    QCOMPARE(instructor(w), nullptr);
    QTest::keyClick(&w.form, Qt::Key_F2);
    QVERIFY(instructor(w) != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(instructor(w)));
    QCOMPARE(instructor(w)->windowTitle(), QStringLiteral("Morvika \u2013 instructor"));
    QVERIFY(instructor(w)->isWindow());

    // The keys are listed in the tooltips.
    QVERIFY(part<QPushButton>(w, "runButton")->toolTip().contains(QStringLiteral("F5")));
    QVERIFY(part<QPushButton>(w, "stepButton")->toolTip().contains(QStringLiteral("F6")));
    QVERIFY(part<QPushButton>(w, "slowerButton")->toolTip().contains(QStringLiteral("F7")));
    QVERIFY(part<QPushButton>(w, "fasterButton")->toolTip().contains(QStringLiteral("F8")));
    QVERIFY(part<QPushButton>(w, "saveButton")->toolTip().contains(QStringLiteral("Ctrl+S")));
    QVERIFY(part<QPushButton>(w, "loadButton")->toolTip().contains(QStringLiteral("Ctrl+O")));

    // The keys work in this window too. Closing it leaves the plant running
    // at its speed; F2 brings back the same window.
    QVERIFY(show_active(*instructor(w)));
    QTest::keyClick(instructor(w), Qt::Key_F8);
    QTest::keyClick(instructor(w), Qt::Key_F8);
    QTest::keyClick(instructor(w), Qt::Key_F7);
    QTest::keyClick(instructor(w), Qt::Key_F5);
    QVERIFY(!w.clock->running());
    QTest::keyClick(instructor(w), Qt::Key_F5);
    ui::InstructorWindow* first = instructor(w);
    first->close();
    QVERIFY(w.clock->running());
    QCOMPARE(w.clock->speed_label(), QStringLiteral("\u00d72"));
    QVERIFY(show_active(w.form));
    QTest::keyClick(&w.form, Qt::Key_F2);
    QCOMPARE(instructor(w), first);
    QVERIFY(first->isVisible());
    QCOMPARE(part<QLabel>(w, "speedLabel")->text(), QStringLiteral("\u00d72"));
    // The operator window is as it was.
    QCOMPARE(w.form.size(), QSize(790, 571));
    QCOMPARE(w.form.windowTitle(), QStringLiteral("Morvika"));

    // Closing the plant window ends the program's event loop with 0, the
    // instructor window open or not. (A runaway loop ends with 7.)
    QVERIFY(first->isVisible());
    QTimer::singleShot(0, &w.form, [&w] { w.form.close(); });
    // The guard goes with the test: fired later, during another test's
    // wait, it would end every dialog's event loop from then on.
    QTimer runaway;
    runaway.setSingleShot(true);
    QObject::connect(&runaway, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    runaway.start(5000);
    QCOMPARE(QApplication::exec(), 0);
}

void InstructorTest::frozen_plant_takes_no_steps_but_takes_commands() {
    Window w;
    QVERIFY(show_active(w.form));
    QTest::keyClick(&w.form, Qt::Key_F5);
    QVERIFY(!w.clock->running());
    const std::uint64_t frozen_at = w.clock->step();
    const QImage picture = painted(w.form);
    QSignalSpy ticks(w.timer, &QTimer::timeout);
    QVERIFY(QTest::qWaitFor([&] { return ticks.count() >= 3; }, 3000));
    QCOMPARE(w.clock->step(), frozen_at);
    QCOMPARE(painted(w.form), picture);

    // A command while frozen is logged at once and acts from the next step.
    choose(w.form, QPoint(190, 450), QStringLiteral("St\u00e4ng"));
    QCOMPARE(w.log.content(), bytes(log_line::valve("V1", log_line::kClosed)));
    const Kretslopp& circuit = w.clock->runner().circuit();
    QCOMPARE(value(circuit, "V1.vpos"), 1.0);
    QCOMPARE(w.clock->step(), frozen_at);

    // F6 takes exactly one step, drawn; the valve moves by gt * dt.
    QVERIFY(show_active(w.form));
    QTest::keyClick(&w.form, Qt::Key_F6);
    QCOMPARE(w.clock->step(), frozen_at + 1);
    QCOMPARE(value(circuit, "V1.vpos"), 1.0 - 0.5 * 0.2);
    QVERIFY(!w.clock->running());
    w.form.repaint();
    QVERIFY(painted(w.form) != picture);

    // F6 while running freezes first, then steps once.
    QTest::keyClick(&w.form, Qt::Key_F5);
    QVERIFY(w.clock->running());
    QTest::keyClick(&w.form, Qt::Key_F6);
    QVERIFY(!w.clock->running());
    const std::uint64_t after = w.clock->step();
    QVERIFY(QTest::qWaitFor([&] { return ticks.count() >= 6; }, 3000));
    QCOMPARE(w.clock->step(), after);
}

void InstructorTest::each_speed_takes_its_steps_per_tick() {
    Window w;
    QVERIFY(start_pump_frozen(w));
    QVERIFY(open_instructor(w));

    auto* slower = part<QPushButton>(w, "slowerButton");
    auto* faster = part<QPushButton>(w, "fasterButton");
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(slower, Qt::LeftButton);
    }
    QCOMPARE(part<QLabel>(w, "speedLabel")->text(), QStringLiteral("\u00d70.25"));

    // Steps per tick, as ticks to wait and steps expected, at each speed
    // from x0.25 up; the button goes one speed faster after each.
    struct Speed {
        const char* label;
        int ticks;
        std::uint64_t steps;
    };
    const Speed speeds[] = {{"\u00d70.25", 8, 2}, {"\u00d70.5", 4, 2}, {"\u00d71", 3, 3},
                            {"\u00d72", 3, 6},    {"\u00d75", 2, 10},  {"\u00d710", 2, 20},
                            {"\u00d750", 2, 100}};
    QSignalSpy ticks(w.timer, &QTimer::timeout);
    for (const Speed& speed : speeds) {
        QCOMPARE(part<QLabel>(w, "speedLabel")->text(), QString::fromUtf8(speed.label));
        const std::uint64_t before = w.clock->step();
        const qsizetype start = ticks.count();
        QTest::mouseClick(part<QPushButton>(w, "runButton"), Qt::LeftButton);
        QVERIFY(w.clock->running());
        QVERIFY(QTest::qWaitFor([&] { return ticks.count() >= start + speed.ticks; }, 5000));
        QTest::mouseClick(part<QPushButton>(w, "runButton"), Qt::LeftButton);
        QVERIFY(!w.clock->running());
        QCOMPARE(w.clock->step() - before, speed.steps);
        QTest::mouseClick(faster, Qt::LeftButton);
    }
    QCOMPARE(part<QLabel>(w, "speedLabel")->text(), QStringLiteral("\u00d750"));
    QVERIFY(ui::SteadyLabelTestAccess::text(*part<ui::SteadyLabel>(w, "timeLabel"))
                .contains(QStringLiteral("(step %1)").arg(w.clock->step())));

    // Whatever the speeds, the plant is the simulator's after as many steps.
    TempDir dir;
    QCOMPARE(state_text(w), sim_state(w.clock->step(), {"0:open:P1"}, dir.path()));
}

void InstructorTest::reset_and_backtrack_return_to_earlier_states() {
    Window w;
    QVERIFY(start_pump_frozen(w));
    QVERIFY(open_instructor(w));
    const QByteArray log = w.log.content();
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(part<QPushButton>(w, "fasterButton"), Qt::LeftButton);
    }
    QVERIFY(run_until(w, 3 * 150 + 10));

    // A point every 150 steps, listed newest first.
    auto* list = part<QListWidget>(w, "backtrackList");
    QCOMPARE(list->count(), 3);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("1:30")));
    QVERIFY(list->item(2)->text().startsWith(QStringLiteral("0:30")));

    // Going back to 1:00 restores the plant of step 300 and freezes it.
    w.clock->set_running(true);
    list->setCurrentRow(1);
    QTest::mouseClick(part<QPushButton>(w, "backButton"), Qt::LeftButton);
    QVERIFY(!w.clock->running());
    QCOMPARE(w.clock->step(), std::uint64_t{300});
    TempDir dir;
    QCOMPARE(state_text(w), sim_state(300, {"0:open:P1"}, dir.path()));
    // The point after it is gone with the future it belonged to.
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("1:00")));
    QVERIFY(ui::SteadyLabelTestAccess::text(*part<ui::SteadyLabel>(w, "timeLabel"))
                .contains(QStringLiteral("1:00")));

    // Reset returns to the start, as the program began, and the picture is
    // drawn whole again: the symbols and the start state's labels.
    QTest::mouseClick(part<QPushButton>(w, "resetButton"), Qt::LeftButton);
    QCOMPARE(w.clock->step(), std::uint64_t{0});
    QCOMPARE(state_text(w), sim_state(0, {}, dir.path()));
    QCOMPARE(list->count(), 0);
    w.form.repaint();
    const QImage picture = painted(w.form);
    QVERIFY(has_colour(picture, QRect(55, 470, 20, 12), QColor(0, 0, 0)));     // N1's pressure
    QVERIFY(has_colour(picture, QRect(440, 475, 20, 12), QColor(0, 0, 0)));    // P1's speed
    QVERIFY(has_colour(picture, QRect(440, 440, 50, 20), QColor(255, 0, 0)));  // P1's circle
    // Neither writes a log line.
    QCOMPARE(w.log.content(), log);
}

void InstructorTest::snapshots_load_back_and_bad_ones_change_nothing() {
    Window w;
    QVERIFY(start_pump_frozen(w));
    w.clock->set_speed_index(6);
    QVERIFY(run_until(w, 40));
    TempDir dir;
    const QString file = QString::fromStdString((dir.path() / "lesson.morvika").string());
    QCOMPARE(ui::save_snapshot(file, *w.clock), QString());
    const std::string saved = state_text(w);
    const QByteArray log = w.log.content();

    QVERIFY(run_until(w, w.clock->step() + 50));
    QVERIFY(state_text(w) != saved);
    QCOMPARE(ui::load_snapshot(file, *w.clock), QString());
    QCOMPARE(state_text(w), saved);
    QCOMPARE(w.log.content(), log);

    // A file that is no snapshot is refused with its name and the problem,
    // and the plant stays exactly as it was.
    const QString bad = QString::fromStdString((dir.path() / "bad.morvika").string());
    {
        std::ofstream out(bad.toStdString());
        out << "morvika-snapshot 1\nstep 3\nV1.vpos 7\n";
    }
    QVERIFY(run_until(w, w.clock->step() + 5));
    const std::string before = state_text(w);
    const QString refused = ui::load_snapshot(bad, *w.clock);
    QVERIFY2(refused.contains(bad) && refused.contains(QStringLiteral("V1.vpos 7 is out of range")),
             qPrintable(refused));
    QCOMPARE(state_text(w), before);
    const QString unwritable = QString::fromStdString((dir.path() / "no" / "x.morvika").string());
    QVERIFY(ui::save_snapshot(unwritable, *w.clock).contains(unwritable));
}

void InstructorTest::hostile_snapshot_files_are_refused_at_once() {
    Window w;
    QVERIFY(start_pump_frozen(w));
    QVERIFY(open_instructor(w));
    QVERIFY(run_until(w, 5));
    TempDir dir;
    const std::string good = state_text(w);
    const auto file = [&](const char* name, const std::string& text) {
        const auto path = dir.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return QString::fromStdString(path.string());
    };
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };

    // A named pipe is refused without waiting for a writer.
    NamedPipe pipe(dir.path() / "pipe.morvika");
    const QString from_pipe = ui::load_snapshot(QString::fromStdString(pipe.string()), *w.clock);
    QVERIFY2(!pipe.done(), "loading a named pipe blocked");
    QVERIFY2(from_pipe.contains(QStringLiteral("not a regular file")), qPrintable(from_pipe));

    // Files whose text would reverse or flood the message, or the plant.
    struct Case {
        QString path;
        QString shown;
    };
    const Case cases[] = {
        {file("bidi.morvika", replaced("\nV1.vpos ", "\nV1.vpos \u202e")),
         QStringLiteral("V1.vpos '\\u202e")},
        {file("long.morvika", replaced("\nV1.vpos ", "\n" + std::string(30000, 'W') + " 1\nx ")),
         QStringLiteral("unknown field '%1\u2026'").arg(QString(60, QLatin1Char('W')))},
        {file("huge-step.morvika", replaced("\nstep 5\n", "\nstep 3000000000000000000\n")),
         QStringLiteral("is beyond the last step a plant can reach")},
        {file("overflow.morvika", replaced("\nN5.i_fak ", "\nN5.i_fak 1.7976931348623157e308\nx ")),
         QStringLiteral("N5.i_fak 1.7976931348623157e308 is out of range [-1000, 1000]")},
    };
    for (const Case& c : cases) {
        const QString refused = ui::load_snapshot(c.path, *w.clock);
        QVERIFY2(refused.contains(c.shown), qPrintable(refused));
        QVERIFY2(!refused.contains(QChar(0x202e)), qPrintable(refused));
        QVERIFY2(refused.size() < 400, qPrintable(refused));
        QCOMPARE(state_text(w), good);
    }

    // The last step a plant can reach loads, and the trends follow it.
    const std::string last_text =
        replaced("\nstep 5\n", "\nstep " + std::to_string(snapshot::kMaxStep) + "\n");
    QCOMPARE(ui::load_snapshot(file("last.morvika", last_text), *w.clock), QString());
    QCOMPARE(w.clock->step(), snapshot::kMaxStep);
    QTest::mouseClick(part<QPushButton>(w, "stepButton"), Qt::LeftButton);
    QCOMPARE(w.clock->step(), snapshot::kMaxStep + 1);
    QVERIFY(ui::SteadyLabelTestAccess::text(*part<ui::SteadyLabel>(w, "timeLabel"))
                .contains(QStringLiteral("(step 157788000001)")));
}

void InstructorTest::chosen_backtrack_point_stays_chosen_while_the_plant_runs() {
    Window w;
    QVERIFY(start_pump_frozen(w));
    QVERIFY(open_instructor(w));
    w.clock->set_speed_index(6);
    QVERIFY(run_until(w, 3 * 150 + 10));
    auto* list = part<QListWidget>(w, "backtrackList");
    QCOMPARE(list->count(), 3);

    // Choose the point of step 300, then let the plant run on at x50 past
    // two more points, and press the clock's keys.
    list->setCurrentRow(1);
    QVERIFY(list->currentItem()->text().contains(QStringLiteral("(step 300)")));
    w.clock->set_running(true);
    QTRY_VERIFY_WITH_TIMEOUT(list->count() >= 5, 20000);
    for (const Qt::Key key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F5, Qt::Key_F5}) {
        QTest::keyClick(instructor(w), key);
        QVERIFY2(list->currentItem() != nullptr, "the chosen point was unchosen");
        QVERIFY2(list->currentItem()->text().contains(QStringLiteral("(step 300)")),
                 qPrintable(list->currentItem()->text()));
    }
    QVERIFY(part<QPushButton>(w, "backButton")->isEnabled());
    QTest::mouseClick(part<QPushButton>(w, "backButton"), Qt::LeftButton);
    QCOMPARE(w.clock->step(), std::uint64_t{300});
    // It is still there, and chosen.
    QCOMPARE(list->count(), 2);
    QVERIFY(list->currentItem() != nullptr &&
            list->currentItem()->text().contains(QStringLiteral("(step 300)")));

    // A chosen point that leaves the list leaves nothing chosen, not the
    // point beside it: Go back cannot go elsewhere than chosen.
    QVERIFY(w.clock->backtrack_to(0).ok());
    QCOMPARE(list->count(), 1);
    QVERIFY(list->item(0)->text().contains(QStringLiteral("(step 150)")));
    QCOMPARE(list->currentItem(), nullptr);
    QVERIFY(!part<QPushButton>(w, "backButton")->isEnabled());
}

void InstructorTest::file_names_in_messages_show_as_they_are() {
    // A folder that does not exist, named in markup: the save fails, and
    // the message names the file as it was typed.
    TempDir dir;
    const QString missing =
        QString::fromStdString((dir.path() / "<b>missing<i>").string()) + QLatin1Char('/');
    struct Case {
        const char* button;
        QString file;
        QString message;  // its start
    } cases[] = {
        {"saveButton", missing + QStringLiteral("plant.morvika"),
         QStringLiteral("Cannot save the snapshot '%1'")},
        {"exportCsvButton", missing + QStringLiteral("history.csv"),
         QStringLiteral("Cannot write '%1'")},
    };
    Window w;
    QVERIFY(open_instructor(w));
    for (const Case& c : cases) {
        QStringList shown;
        {
            ModalAnswers answers([&](QWidget& modal) {
                if (auto* files = qobject_cast<QFileDialog*>(&modal)) {
                    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    name->setText(c.file);
                    QTest::keyClick(name, Qt::Key_Return);
                } else if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                    shown.append(
                        shown_words(*box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))));
                    box->reject();
                }
            });
            QTest::mouseClick(part<QPushButton>(w, c.button), Qt::LeftButton);
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(c.message.arg(c.file)), qPrintable(shown[0]));
    }
}

int run_instructor_test(int argc, char** argv) {
    InstructorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "InstructorTest.moc"

void InstructorTest::commands_are_listed_when_the_log_cannot_be_written() {
    Window w;
    QVERIFY(open_instructor(w));
    auto* warning = part<QLabel>(w, "logWarning");
    QVERIFY(warning->isHidden());
    // The disk is full: the file takes nothing from now on.
    QVERIFY(w.log.stream().open("/dev/full").ok());
    QVERIFY(show_active(w.form));
    choose(w.form, QPoint(190, 450), QStringLiteral("St\u00e4ng"));
    choose(w.form, QPoint(465, 450), QStringLiteral("Starta"));
    auto* list = part<QAbstractItemView>(w, "eventList");
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(cell_text(*list, 0, 2), QStringLiteral("V1 closed"));
    QCOMPARE(cell_text(*list, 1, 2), QStringLiteral("P1 started"));
    // Each row's tip says its line is not in the file.
    QVERIFY(list->model()
                ->index(1, 2)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(
                    QStringLiteral("\nNot in the log file: ") +
                    fran_cp1252(log_line::text(log_line::pump("P1", log_line::kStarted)).c_str())));
    // Said once, with the system's reason.
    QVERIFY(!warning->isHidden());
    QVERIFY(warning->text().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    QCOMPARE(w.log.content(), QByteArray());
}

// The README's walk-through of the first backflush, key by key: start the
// pump, F2, F8 three times for x10; the filter's alarm at about 1:37; the
// backflush at about 2:31 as three rows; F5 freezes, the point 2:30 goes back to just before it,
// and F6 steps through it.
void InstructorTest::the_readme_walk_through_works_as_written() {
    Window w;
    QVERIFY(show_active(w.form));
    choose(w.form, QPoint(465, 450), QStringLiteral("Starta"));
    QVERIFY(open_instructor(w));
    QVERIFY(show_active(*instructor(w)));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(instructor(w), Qt::Key_F8);
    }
    QCOMPARE(part<QLabel>(w, "speedLabel")->text(), QStringLiteral("\u00d710"));
    QVERIFY(w.clock->running());

    // Run on to 2:33 and freeze there with F5.
    QVERIFY(QTest::qWaitFor([&] { return w.clock->step() >= 765; }, 60000));
    QTest::keyClick(instructor(w), Qt::Key_F5);
    QVERIFY(!w.clock->running());

    // The pump's start, the filter's alarm at 1:37, then the backflush's
    // three rows at 2:31: V4 and V5 opened, V2 closed.
    auto* list = part<QAbstractItemView>(w, "eventList");
    QCOMPARE(list->model()->rowCount(), 5);
    QVERIFY(cell_text(*list, 1, 0).startsWith(QStringLiteral("1:37")));
    QCOMPARE(cell_text(*list, 1, 2),
             QStringLiteral("Alarm F1-DIRTY raised: F1 dirty: backflush due"));
    QString backflush;
    for (int row = 2; row < 5; ++row) {
        QVERIFY2(cell_text(*list, row, 0).startsWith(QStringLiteral("2:31")),
                 qPrintable(cell_text(*list, row, 0)));
        backflush += cell_text(*list, row, 2) + QLatin1Char('\n');
    }
    for (const char* valve : {"V4", "V5", "V2"}) {
        QVERIFY2(backflush.contains(QLatin1String(valve)), qPrintable(backflush));
    }
    // The README's picture of the window, with MORVIKA_SCREENSHOTS=dir: the
    // charts drawn up to the frozen step.
    if (const char* dir_for_pictures = std::getenv("MORVIKA_SCREENSHOTS")) {
        instructor(w)->findChild<ui::TrendChart*>()->refresh();
        QApplication::processEvents();
        QVERIFY(instructor(w)->grab().save(QString::fromLocal8Bit(dir_for_pictures) +
                                           QStringLiteral("/instructor.png")));
    }

    // Choose 2:30 in the backtrack list and go back: just before the
    // backflush, frozen; F6 then takes one step a press.
    auto* points = part<QListWidget>(w, "backtrackList");
    const auto found = points->findItems(QStringLiteral("2:30"), Qt::MatchStartsWith);
    QCOMPARE(found.size(), 1);
    points->setCurrentItem(found.front());
    QTest::mouseClick(part<QPushButton>(w, "backButton"), Qt::LeftButton);
    QCOMPARE(w.clock->step(), std::uint64_t{750});
    QVERIFY(!w.clock->running());
    for (std::uint64_t i = 1; i <= 3; ++i) {
        QTest::keyClick(instructor(w), Qt::Key_F6);
        QCOMPARE(w.clock->step(), 750 + i);
    }
}
