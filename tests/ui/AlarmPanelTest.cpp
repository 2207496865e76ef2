// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trainee's alarm panel through the real windows on the offscreen
// platform: an alarm opens it without taking the focus from the plant
// window; the trainee acknowledges by key and by mouse, and shelves.
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "AlarmPanel.h"
#include "PlantWindow.h"
#include "UiHelpers.h"

class AlarmPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void an_alarm_opens_the_panel_without_taking_the_focus();
    void f3_opens_the_empty_panel_before_any_alarm();
    void acknowledge_by_key_and_by_mouse_and_shelve();
    void blinking_rows_on_screen_are_the_list_drawn_whole();
};

namespace {

Morvika::AlarmPanel* panel(PlantWindow& w) {
    return w.form.findChild<Morvika::AlarmPanel*>(QStringLiteral("alarmPanel"));
}

QTreeWidget* list(PlantWindow& w) {
    return panel(w)->findChild<QTreeWidget*>(QStringLiteral("alarmList"));
}

// The row of `tag`, or null.
QTreeWidgetItem* row(PlantWindow& w, const QString& tag) {
    const auto found = list(w)->findItems(tag, Qt::MatchExactly, Morvika::AlarmPanel::tag_column);
    return found.isEmpty() ? nullptr : found.front();
}

AlarmState state_of(PlantWindow& w, const char* tag) {
    const AlarmSet& alarms = w.clock->runner().alarms();
    return alarms.statuses()[alarms.find(tag).value()].state;
}

// The pump started and the plant run at x50 until F1-DIRTY is raised
// (about step 485).
bool run_to_dirty_filter(PlantWindow& w) {
    if (!start_pump_frozen(w)) {
        return false;
    }
    w.clock->set_speed_index(static_cast<int>(Morvika::PlantClock::kSpeeds.size()) - 1);
    w.clock->set_running(true);
    const bool raised =
        QTest::qWaitFor([&] { return state_of(w, "F1-DIRTY") != AlarmState::normal; }, 30000);
    w.clock->set_running(false);
    return raised;
}

// As run_to_dirty_filter, then a second alarm of higher priority raised:
// V4 passes flow while closed.
bool run_to_two_alarms(PlantWindow& w) {
    if (!run_to_dirty_filter(w) || !w.clock->give(*parse_command("0:fail:V4:leak:0.05")).ok()) {
        return false;
    }
    w.clock->set_running(true);
    const bool raised =
        QTest::qWaitFor([&] { return state_of(w, "V4-PASSING") != AlarmState::normal; }, 30000);
    w.clock->set_running(false);
    return raised;
}

}  // namespace

void AlarmPanelTest::an_alarm_opens_the_panel_without_taking_the_focus() {
    PlantWindow w;
    // Made when first needed: the program starts without it.
    QVERIFY(panel(w) == nullptr);
    QVERIFY(run_to_dirty_filter(w));
    QVERIFY(panel(w) != nullptr);
    QVERIFY(panel(w)->isVisible());
    // Shown without activating. A window system honours that; the offscreen
    // platform of the test suite activates every window it shows and does
    // not let the panel hand the activation back, so only elsewhere is the
    // plant window checked to keep the keys.
    QVERIFY(panel(w)->testAttribute(Qt::WA_ShowWithoutActivating));
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        QTest::qWait(300);
        QCOMPARE(QApplication::activeWindow(), &w.form);
    }
    QTreeWidgetItem* item = row(w, QStringLiteral("F1-DIRTY"));
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(Morvika::AlarmPanel::state_column), QStringLiteral("Unacknowledged"));
    QVERIFY(item->text(Morvika::AlarmPanel::priority_column).contains(QStringLiteral("Low")));
    // F3 from the plant window hides nothing and keeps the focus there.
    QTest::keyClick(&w.form, Qt::Key_F3);
    QVERIFY(panel(w)->isVisible());
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        QCOMPARE(QApplication::activeWindow(), &w.form);
    }
}

void AlarmPanelTest::f3_opens_the_empty_panel_before_any_alarm() {
    PlantWindow w;
    QVERIFY(panel(w) == nullptr);
    QVERIFY(show_active(w.form));
    QTest::keyClick(&w.form, Qt::Key_F3);
    QVERIFY(panel(w) != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(panel(w)));
    QCOMPARE(list(w)->topLevelItemCount(), 0);
}

void AlarmPanelTest::acknowledge_by_key_and_by_mouse_and_shelve() {
    PlantWindow w;
    QVERIFY(run_to_two_alarms(w));
    QApplication::processEvents();
    QCOMPARE(list(w)->topLevelItemCount(), 2);

    // By key: the selected row, then Space in the panel.
    QVERIFY(show_active(*panel(w)));
    list(w)->setCurrentItem(row(w, QStringLiteral("F1-DIRTY")));
    QTest::keyClick(panel(w), Qt::Key_Space);
    QCOMPARE(state_of(w, "F1-DIRTY"), AlarmState::acknowledged);
    QCOMPARE(state_of(w, "V4-PASSING"), AlarmState::active);
    QCOMPARE(row(w, QStringLiteral("F1-DIRTY"))->text(Morvika::AlarmPanel::state_column),
             QStringLiteral("Acknowledged"));

    // By mouse: a click on the row, a click on the button.
    QTreeWidgetItem* leak = row(w, QStringLiteral("V4-PASSING"));
    const QRect rect = list(w)->visualItemRect(leak);
    QTest::mouseClick(list(w)->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(panel(w)->selected_tag(), QStringLiteral("V4-PASSING"));
    QTest::mouseClick(panel(w)->findChild<QPushButton*>(QStringLiteral("acknowledge")),
                      Qt::LeftButton);
    QCOMPARE(state_of(w, "V4-PASSING"), AlarmState::acknowledged);

    // Shelved by key: it leaves the list.
    list(w)->setCurrentItem(row(w, QStringLiteral("V4-PASSING")));
    QTest::keyClick(panel(w), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(row(w, QStringLiteral("V4-PASSING")), nullptr);
    QVERIFY(w.clock->runner()
                .alarms()
                .statuses()[*w.clock->runner().alarms().find("V4-PASSING")]
                .shelved_until > w.clock->step());
}

void AlarmPanelTest::blinking_rows_on_screen_are_the_list_drawn_whole() {
    // A blink repaints only the cells that change: those of unacknowledged
    // rows but their priority's. With an acknowledged row among them and
    // the priority column moved to the end, the list on screen must still
    // be the list drawn whole, in either phase of the blink.
    PlantWindow w;
    QVERIFY(run_to_two_alarms(w));
    QVERIFY(w.clock->give(*parse_command("0:ack:V4-PASSING")).ok());
    QApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowExposed(panel(w)));
    QCOMPARE(list(w)->topLevelItemCount(), 2);
    list(w)->header()->moveSection(Morvika::AlarmPanel::priority_column,
                                   Morvika::AlarmPanel::state_column);
    // The acknowledged row chosen: a chosen row shows the choice, not the blink.
    list(w)->setCurrentItem(row(w, QStringLiteral("V4-PASSING")));

    QList<QImage> seen;
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(300);
        // A blink that came while events were processed has its repaint
        // posted but perhaps not yet made: made now, with no timer run.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QWidget* viewport = list(w)->viewport();
        const QImage screen = on_screen(*panel(w)).copy(
            QRect(viewport->mapTo(panel(w), QPoint(0, 0)), viewport->size()));
        QCOMPARE(screen, painted(*viewport));
        seen.append(screen);
    }
    // The blink did show: the samples are not all one picture.
    QVERIFY(std::any_of(seen.begin(), seen.end(), [&](const QImage& i) { return i != seen[0]; }));
}

int run_alarm_panel_test(int argc, char** argv) {
    AlarmPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AlarmPanelTest.moc"
