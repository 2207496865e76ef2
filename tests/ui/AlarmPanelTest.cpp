// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trainee's alarm panel through the real windows on the offscreen
// platform: an alarm opens it without taking the focus from the plant
// window; the trainee acknowledges by key and by mouse, and shelves.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "tests/ui/PlantWindow.h"
#include "tests/ui/UiHelpers.h"
#include "ui/AlarmPanel.h"
#include "ui/ModelTexts.h"
#include "ui/PlantClock.h"

class AlarmPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void an_alarm_opens_the_panel_without_taking_the_focus();
    void f3_opens_the_empty_panel_before_any_alarm();
    void acknowledge_by_key_and_by_mouse_and_shelve();
    void rows_follow_their_alarms_and_the_choice_its_alarm();
    void the_chosen_alarm_tells_its_cause_and_what_to_do();
    void blinking_rows_on_screen_are_the_list_drawn_whole();
};

namespace {

ui::AlarmPanel* panel(PlantWindow& w) {
    return w.form.findChild<ui::AlarmPanel*>(QStringLiteral("alarmPanel"));
}

QTableWidget* list(PlantWindow& w) {
    return panel(w)->findChild<QTableWidget*>(QStringLiteral("alarmList"));
}

// The row of `tag`, or -1.
int row(PlantWindow& w, const QString& tag) {
    for (int r = 0; r < list(w)->rowCount(); ++r) {
        if (list(w)->item(r, ui::AlarmPanel::tag_column)->text() == tag) {
            return r;
        }
    }
    return -1;
}

// The text in `column` of the row of `tag`; empty if no row has the tag.
QString cell(PlantWindow& w, const QString& tag, int column) {
    const int r = row(w, tag);
    return r >= 0 ? list(w)->item(r, column)->text() : QString();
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
    w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    w.clock->set_running(true);
    const bool raised =
        QTest::qWaitFor([&] { return state_of(w, "F1-DIRTY") != AlarmState::normal; }, 30000);
    w.clock->set_running(false);
    return raised;
}

// From a plant already running, a second alarm of higher priority raised:
// V4 passes flow while closed.
bool run_to_passing_v4(PlantWindow& w) {
    if (!w.clock->give(*parse_command("0:fail:V4:leak:0.05")).ok()) {
        return false;
    }
    w.clock->set_running(true);
    const bool raised =
        QTest::qWaitFor([&] { return state_of(w, "V4-PASSING") != AlarmState::normal; }, 30000);
    w.clock->set_running(false);
    return raised;
}

// run_to_dirty_filter, then run_to_passing_v4.
bool run_to_two_alarms(PlantWindow& w) {
    return run_to_dirty_filter(w) && run_to_passing_v4(w);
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
    QVERIFY(row(w, QStringLiteral("F1-DIRTY")) >= 0);
    QCOMPARE(cell(w, QStringLiteral("F1-DIRTY"), ui::AlarmPanel::state_column),
             QStringLiteral("Unacknowledged"));
    QVERIFY(cell(w, QStringLiteral("F1-DIRTY"), ui::AlarmPanel::priority_column)
                .contains(QStringLiteral("Low")));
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
    QCOMPARE(list(w)->rowCount(), 0);
}

void AlarmPanelTest::acknowledge_by_key_and_by_mouse_and_shelve() {
    PlantWindow w;
    QVERIFY(run_to_two_alarms(w));
    QApplication::processEvents();
    QCOMPARE(list(w)->rowCount(), 2);

    // By key: the selected row, then Space in the panel.
    QVERIFY(show_active(*panel(w)));
    list(w)->setCurrentCell(row(w, QStringLiteral("F1-DIRTY")), 0);
    QTest::keyClick(panel(w), Qt::Key_Space);
    QCOMPARE(state_of(w, "F1-DIRTY"), AlarmState::acknowledged);
    QCOMPARE(state_of(w, "V4-PASSING"), AlarmState::active);
    QCOMPARE(cell(w, QStringLiteral("F1-DIRTY"), ui::AlarmPanel::state_column),
             QStringLiteral("Acknowledged"));

    // By mouse: a click on the row, a click on the button.
    const QRect rect = list(w)->visualItemRect(
        list(w)->item(row(w, QStringLiteral("V4-PASSING")), ui::AlarmPanel::tag_column));
    QTest::mouseClick(list(w)->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(panel(w)->selected_tag(), QStringLiteral("V4-PASSING"));
    QTest::mouseClick(panel(w)->findChild<QPushButton*>(QStringLiteral("acknowledge")),
                      Qt::LeftButton);
    QCOMPARE(state_of(w, "V4-PASSING"), AlarmState::acknowledged);

    // Shelved by key: it leaves the list.
    list(w)->setCurrentCell(row(w, QStringLiteral("V4-PASSING")), 0);
    QTest::keyClick(panel(w), Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(row(w, QStringLiteral("V4-PASSING")), -1);
    QVERIFY(w.clock->runner()
                .alarms()
                .statuses()[*w.clock->runner().alarms().find("V4-PASSING")]
                .shelved_until > w.clock->step());
}

void AlarmPanelTest::rows_follow_their_alarms_and_the_choice_its_alarm() {
    // The list is changed in place. A high alarm raised above the chosen low
    // one moves it down a row with all its cells, and the choice with it;
    // an acknowledgement takes the bold (the blink's mark) off its row only.
    PlantWindow w;
    QVERIFY(run_to_dirty_filter(w));
    QApplication::processEvents();
    QCOMPARE(list(w)->rowCount(), 1);
    QCOMPARE(panel(w)->selected_tag(), QStringLiteral("F1-DIRTY"));
    QVERIFY(run_to_passing_v4(w));
    QApplication::processEvents();
    QCOMPARE(row(w, QStringLiteral("V4-PASSING")), 0);
    QCOMPARE(row(w, QStringLiteral("F1-DIRTY")), 1);
    QCOMPARE(panel(w)->selected_tag(), QStringLiteral("F1-DIRTY"));
    QCOMPARE(list(w)->currentRow(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(panel(w)));
    QVERIFY(show_active(*panel(w)));
    QTest::keyClick(panel(w), Qt::Key_Space);
    QCOMPARE(state_of(w, "F1-DIRTY"), AlarmState::acknowledged);

    // Each row as a list filled anew from the alarms would show it.
    const AlarmSet& alarms = w.clock->runner().alarms();
    for (const char* tag : {"V4-PASSING", "F1-DIRTY"}) {
        const int r = row(w, QString::fromLatin1(tag));
        QVERIFY(r >= 0);
        const std::size_t i = alarms.find(tag).value();
        const AlarmStatus& status = alarms.statuses()[i];
        QCOMPARE(list(w)->item(r, ui::AlarmPanel::time_column)->text(),
                 ui::plant_time_text(status.since));
        QCOMPARE(list(w)->item(r, ui::AlarmPanel::message_column)->text(),
                 ui::alarm_text(alarms.definitions()[i].message));
        const bool unacknowledged = status.state != AlarmState::acknowledged;
        QCOMPARE(
            list(w)->item(r, ui::AlarmPanel::state_column)->text(),
            unacknowledged ? QStringLiteral("Unacknowledged") : QStringLiteral("Acknowledged"));
        for (int c : {ui::AlarmPanel::time_column, ui::AlarmPanel::tag_column,
                      ui::AlarmPanel::message_column, ui::AlarmPanel::state_column}) {
            QCOMPARE(list(w)->item(r, c)->font().bold(), unacknowledged);
        }
    }
}

void AlarmPanelTest::the_chosen_alarm_tells_its_cause_and_what_to_do() {
    PlantWindow w;
    QVERIFY(run_to_two_alarms(w));
    QApplication::processEvents();
    auto* cause = panel(w)->findChild<QLabel*>(QStringLiteral("alarmCause"));
    auto* action = panel(w)->findChild<QLabel*>(QStringLiteral("alarmAction"));
    const AlarmSet& alarms = w.clock->runner().alarms();
    // The texts follow the choice, by the keys as by the mouse.
    for (const char* tag : {"V4-PASSING", "F1-DIRTY"}) {
        list(w)->setCurrentCell(row(w, QString::fromLatin1(tag)), ui::AlarmPanel::tag_column);
        const AlarmDefinition& d = alarms.definitions()[alarms.find(tag).value()];
        QCOMPARE(cause->text(), QStringLiteral("Likely cause: ") + QString::fromStdString(d.cause));
        QCOMPARE(action->text(), QStringLiteral("What to do: ") + QString::fromStdString(d.action));
        QVERIFY(cause->isVisible() && action->isVisible());
    }
    // None chosen, none told.
    list(w)->setCurrentCell(-1, -1);
    QVERIFY(cause->isHidden() && action->isHidden());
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
    QCOMPARE(list(w)->rowCount(), 2);
    list(w)->horizontalHeader()->moveSection(ui::AlarmPanel::priority_column,
                                             ui::AlarmPanel::state_column);
    // The acknowledged row chosen: a chosen row shows the choice, not the blink.
    list(w)->setCurrentCell(row(w, QStringLiteral("V4-PASSING")), 0);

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
