// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's malfunction panel through its real widgets: start now,
// arm for a plant time, cancel, repair, and what the instructor sees of an
// instrument fault; the plant checked against morvika-sim for the same
// commands.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <optional>

#include "model/Snapshot.h"
#include "tests/TestFiles.h"
#include "tests/ui/PlantWindow.h"
#include "ui/InstructorWindow.h"
#include "ui/MalfunctionPanel.h"
#include "ui/PlantClock.h"
#include "ui/TrendChart.h"

namespace {

// Test fixture that owns the plant window and drives the malfunction panel by widget object names.
// Call open() and check its result first: part(), choose() and rows() all go through window, which
// is null until then.
struct Panel {
    PlantWindow w;
    ui::InstructorWindow* window = nullptr;

    // Brings the panel's tab to the front, since a page on a hidden tab would not count as
    // visible. False means either that no window opened or that the panel did not show.
    bool open() {
        window = open_instructor_window(w);
        if (window == nullptr) {
            return false;
        }
        // The panel's tab, as the teacher opens it.
        auto* tabs = part<QTabWidget>("controlTabs");
        tabs->setCurrentWidget(window->findChild<ui::MalfunctionPanel*>());
        return window->findChild<ui::MalfunctionPanel*>()->isVisible();
    }
    // Gives null when no child has both this type and this object name. The callers use the result
    // unchecked, so renaming a widget in the panel means changing the names here too.
    template <class T>
    T* part(const char* name) {
        return window->findChild<T*>(QLatin1String(name));
    }
    // Chooses target, kind, value and when in the panel's own controls.
    void choose(const QString& target, const QString& kind, double value = 0.0, int when = 0,
                const QString& time = QString()) {
        // The target has to be set before the kind, because the list of kinds is refilled for each
        // target. A text that is not in the list makes findText give -1, which clears the
        // selection.
        auto* targets = part<QComboBox>("faultTarget");
        targets->setCurrentIndex(targets->findText(target));
        auto* kinds = part<QComboBox>("faultKind");
        kinds->setCurrentIndex(kinds->findText(kind));
        // The value field is enabled only for kinds that carry a number, so for "stuck" or
        // "nobackflush" the value argument is dropped.
        if (part<QDoubleSpinBox>("faultValue")->isEnabled()) {
            part<QDoubleSpinBox>("faultValue")->setValue(value);
        }
        // Index 0 starts at once, 1 waits for the plant time in the text field, and 2 waits for
        // that time as a delay. Nothing is started or armed until a button is pressed.
        part<QComboBox>("faultWhen")->setCurrentIndex(when);
        part<QLineEdit>("faultTime")->setText(time);
    }
    // Reads one column of the top-level rows in display order, so comparisons check the order as
    // well as the texts. In activeFaults the columns are target, kind with value, and readings; in
    // armedFaults column 0 is the time and column 1 the target.
    QStringList rows(const char* list, int column) {
        QStringList texts;
        auto* tree = part<QTreeWidget>(list);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            texts << tree->topLevelItem(i)->text(column);
        }
        return texts;
    }
};

}  // namespace

class MalfunctionPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void kinds_follow_the_target();
    void started_armed_cancelled_and_repaired_as_commands();
    void an_instrument_fault_shows_both_readings_to_the_instructor();
    void the_time_field_reads_plant_times_as_lessons_do();
};

void MalfunctionPanelTest::kinds_follow_the_target() {
    Panel p;
    QVERIFY(p.open());
    struct Case {
        const char* target;
        QStringList kinds;
        // Whether the value field is enabled for the first kind in the list, which is the one
        // selected after a change of target. N3.tryck has false although its second kind, bias,
        // takes a value.
        bool valued_first;
    };
    for (const Case& c :
         {Case{"V2", {"stuck", "leak", "slow"}, false}, Case{"P1", {"trip", "worn"}, false},
          Case{"F1", {"fouling", "nobackflush"}, true}, Case{"VX1", {"fouling"}, true},
          Case{"N3.tryck", {"frozen", "bias"}, false}}) {
        auto* targets = p.part<QComboBox>("faultTarget");
        targets->setCurrentIndex(targets->findText(QLatin1String(c.target)));
        auto* kinds = p.part<QComboBox>("faultKind");
        QStringList shown;
        for (int i = 0; i < kinds->count(); ++i) {
            shown << kinds->itemText(i);
        }
        QCOMPARE(shown, c.kinds);
        QCOMPARE(p.part<QDoubleSpinBox>("faultValue")->isEnabled(), c.valued_first);
    }
    // No flag is a target: it has no label to lie about.
    QCOMPARE(p.part<QComboBox>("faultTarget")->findText(QStringLiteral("F1.autorens")), -1);
}

void MalfunctionPanelTest::started_armed_cancelled_and_repaired_as_commands() {
    Panel p;
    QVERIFY(start_pump_frozen(p.w));
    QVERIFY(p.open());
    // With the clock held still, the steps cannot move on while faults are entered. The delay of
    // 0:30 therefore counts from step 0 and shows as 0:30 in the armed list.
    p.w.clock->set_running(false);

    // Now: V3 sticks at once.
    p.choose(QStringLiteral("V3"), QStringLiteral("stuck"));
    QTest::mouseClick(p.part<QPushButton>("faultStart"), Qt::LeftButton);
    QCOMPARE(p.rows("activeFaults", 0), QStringList{QStringLiteral("V3")});
    QVERIFY(p.w.clock->runner().circuit().v3->is_stuck());

    // Armed for plant time 0:20 (step 100) and after a delay of 0:30.
    p.choose(QStringLiteral("P1"), QStringLiteral("worn"), 0.4, 1, QStringLiteral("0:20"));
    QTest::mouseClick(p.part<QPushButton>("faultStart"), Qt::LeftButton);
    p.choose(QStringLiteral("F1"), QStringLiteral("nobackflush"), 0.0, 2, QStringLiteral("0:30"));
    QTest::mouseClick(p.part<QPushButton>("faultStart"), Qt::LeftButton);
    QCOMPARE(p.rows("armedFaults", 1), (QStringList{QStringLiteral("P1"), QStringLiteral("F1")}));
    QCOMPARE(p.rows("armedFaults", 0),
             (QStringList{QStringLiteral("0:20"), QStringLiteral("0:30")}));

    // A time that is no time, or one that has passed, is refused.
    p.choose(QStringLiteral("V1"), QStringLiteral("stuck"), 0.0, 1, QStringLiteral("soon"));
    // start_chosen() is called directly because its return text tells of the refusal: it is empty
    // only when the choice was accepted. The row count then shows that nothing was armed.
    QVERIFY(!p.window->findChild<ui::MalfunctionPanel*>()->start_chosen().isEmpty());
    QCOMPARE(p.rows("armedFaults", 1).size(), 2);

    // Cancel the second, then run past the first: it starts at its step.
    auto* armed = p.part<QTreeWidget>("armedFaults");
    // Row 1 is F1, as the comparison of the armed list above established.
    armed->setCurrentItem(armed->topLevelItem(1));
    QTest::mouseClick(p.part<QPushButton>("faultCancel"), Qt::LeftButton);
    QCOMPARE(p.rows("armedFaults", 1), QStringList{QStringLiteral("P1")});
    p.w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    // Step 200 lies beyond both armed times: 0:20 is step 100 and 0:30 is step 150, at five steps
    // a second. Had the cancelled F1 fault still been armed, it would show up among the active
    // ones below.
    QVERIFY(run_until(p.w, 200));
    QVERIFY(p.rows("armedFaults", 1).isEmpty());
    QCOMPARE(p.rows("activeFaults", 1),
             (QStringList{QStringLiteral("stuck"), QStringLiteral("worn 0.4")}));

    // The events list them in words, and the plant is the simulator's for
    // the same commands at the same steps.
    auto* events = p.part<QAbstractItemView>("eventList");
    QStringList texts;
    for (int i = 0; i < events->model()->rowCount(); ++i) {
        texts << cell_text(*events, i, 2);
    }
    QVERIFY2(texts.contains(QStringLiteral("Malfunction: V3 stuck")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("Malfunction: P1 worn 0.4")));
    TempDir dir;
    // The simulator is run to the step the clock really reached, not to an assumed 200, so that
    // both states belong to the same moment.
    const std::uint64_t step = p.w.clock->step();
    // Each command reads step, action, target and then its arguments. The opening of P1 comes from
    // start_pump_frozen, and F1 is left out because its fault was cancelled before it began.
    QCOMPARE(snapshot::to_text(p.w.clock->capture()),
             sim_state(step, {"0:open:P1", "0:fail:V3:stuck", "100:fail:P1:worn:0.4"}, dir.path()));

    // Repair one, then all.
    auto* active = p.part<QTreeWidget>("activeFaults");
    active->setCurrentItem(active->topLevelItem(0));
    QTest::mouseClick(p.part<QPushButton>("faultRepair"), Qt::LeftButton);
    QCOMPARE(p.rows("activeFaults", 0), QStringList{QStringLiteral("P1")});
    QTest::mouseClick(p.part<QPushButton>("faultRepairAll"), Qt::LeftButton);
    QVERIFY(p.rows("activeFaults", 0).isEmpty());
    // The circuit is asked as well as the list, so emptying the rows without repairing the plant
    // would fail.
    QVERIFY(active_faults(p.w.clock->runner().circuit()).empty());

    // Pictures are taken only when the variable names a directory. This comes after the repairs,
    // so the picture holds just the two faults set here.
    if (const char* dir_for_pictures = std::getenv("MORVIKA_SCREENSHOTS")) {
        p.choose(QStringLiteral("N3.tryck"), QStringLiteral("bias"), 2.0);
        QTest::mouseClick(p.part<QPushButton>("faultStart"), Qt::LeftButton);
        p.choose(QStringLiteral("V2"), QStringLiteral("slow"), 4.0, 2, QStringLiteral("1:00"));
        QTest::mouseClick(p.part<QPushButton>("faultStart"), Qt::LeftButton);
        // 150 steps are 30 seconds of plant time, half of the 1:00 delay, so V2 is still armed
        // while N3.tryck is active and both lists have a row.
        QVERIFY(run_until(p.w, p.w.clock->step() + 150));
        QApplication::processEvents();
        p.window->grab().save(QString::fromLocal8Bit(dir_for_pictures) +
                              QStringLiteral("/malfunctions.png"));
    }
}

void MalfunctionPanelTest::an_instrument_fault_shows_both_readings_to_the_instructor() {
    Panel p;
    QVERIFY(start_pump_frozen(p.w));
    QVERIFY(p.open());
    p.w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    QVERIFY(run_until(p.w, 100));
    p.choose(QStringLiteral("N3.tryck"), QStringLiteral("bias"), 2.5);
    QTest::mouseClick(p.part<QPushButton>("faultStart"), Qt::LeftButton);
    const double truth = p.w.clock->runner().circuit().n3->get_tryck();
    // The shown reading comes first and the true one second. get_tryck() gives the value without
    // the bias, so the expected first number is truth + 2.5. Both use six significant digits, and
    // the panel must format them the same way to match.
    QCOMPARE(p.rows("activeFaults", 2),
             QStringList{QStringLiteral("%1 / %2").arg(QString::number(truth + 2.5, 'g', 6),
                                                       QString::number(truth, 'g', 6))});
}

// The time typed into the panel is read as every plant time is, tenths
// included, with blanks around it taken away.
void MalfunctionPanelTest::the_time_field_reads_plant_times_as_lessons_do() {
    struct Case {
        const char* typed;
        std::optional<std::uint64_t> step;
    };
    // A step is 0.2 seconds, so 0:07 is 7 * 5 = 35 and 1:30.6 is 90.6 * 5 = 453. 1:30.5 would be
    // step 452.5 and is refused, not rounded. Blanks are dropped at the ends only, so "0: 07"
    // fails, and a field of nothing but blanks counts as empty.
    const Case cases[] = {
        {"0:07", 35},
        {" 0:07 ", 35},
        {"\t1:30.6\n", 453},
        {"1:30.5", std::nullopt},
        {"0:07 x", std::nullopt},
        {"0: 07", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        QCOMPARE(ui::step_of_plant_time(QString::fromUtf8(c.typed)), c.step);
    }
}

// Needs a QApplication to exist already, since the tests create widgets and none is made here. The
// result is 0 when all tests pass.
int run_malfunction_panel_test(int argc, char** argv) {
    MalfunctionPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MalfunctionPanelTest.moc"
