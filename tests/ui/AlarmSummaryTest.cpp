// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's alarm tab through the real windows on the offscreen
// platform: the counts by priority and the run's figures after a pump trip
// raises alarms and one of them is acknowledged; hidden, the tab is left
// as it was and catches up when shown again. With MORVIKA_SCREENSHOTS=dir
// set, it saves the trainee's panel of that run as dir/alarm-panel.png.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <map>

#include "tests/ui/PlantWindow.h"
#include "ui/AlarmPanel.h"
#include "ui/AlarmSummary.h"
#include "ui/InstructorWindow.h"

class AlarmSummaryTest : public QObject {
    Q_OBJECT

  private slots:
    void counts_and_figures_after_a_trip_and_an_acknowledgement();
};

namespace {

struct Tab {
    PlantWindow w;
    ui::InstructorWindow* window = nullptr;
    // The steps alarms were raised at, by tag, as the plant told them.
    std::multimap<std::string, std::uint64_t> raised;

    Tab() {
        QObject::connect(w.clock, &ui::PlantClock::event_happened, w.clock,
                         [this](const PlantEvent& e) {
                             if (e.kind == EventKind::alarm_raised) {
                                 raised.emplace(e.target, e.step);
                             }
                         });
    }
    bool open() {
        window = open_instructor_window(w);
        if (window == nullptr) {
            return false;
        }
        show(true);
        return summary()->isVisible();
    }
    ui::AlarmSummary* summary() { return window->findChild<ui::AlarmSummary*>(); }
    // Makes the alarm tab the current one, or the malfunctions' tab.
    void show(bool alarms) {
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("controlTabs"));
        tabs->setCurrentIndex(tabs->indexOf(summary()) + (alarms ? 0 : -1));
    }
    QString text(const char* label) {
        return window->findChild<QLabel*>(QLatin1String(label))->text();
    }
    // The counts' row of a priority, 0 high to 2 low: unacknowledged, acknowledged.
    QStringList counts(int priority) {
        QTreeWidgetItem* row =
            window->findChild<QTreeWidget*>(QStringLiteral("alarmCounts"))->topLevelItem(priority);
        return {row->text(ui::AlarmSummary::unacknowledged_column),
                row->text(ui::AlarmSummary::acknowledged_column)};
    }
    // The waits' rows as "tag | raised at | acknowledged after".
    QStringList waits() {
        QStringList rows;
        auto* list = window->findChild<QTreeWidget*>(QStringLiteral("alarmWaits"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            rows << row->text(0) + QStringLiteral(" | ") + row->text(1) + QStringLiteral(" | ") +
                        row->text(2);
        }
        return rows;
    }
    std::uint64_t raised_at(const std::string& tag) {
        const auto found = raised.find(tag);
        return found == raised.end() ? 0 : found->second;
    }
};

// "m:ss" of a step, as the tab writes plant times.
QString at(std::uint64_t step) {
    return ui::plant_time_text(step);
}

}  // namespace

// The pump runs; F1-DIRTY (low) comes at about step 485. P1 trips at 600:
// P1-NOFLOW and VX1-LOWFLOW (both high) follow; P1-NOFLOW is acknowledged
// at 750. The filter's alarm stays, as a tripped pump fouls it no further.
void AlarmSummaryTest::counts_and_figures_after_a_trip_and_an_acknowledgement() {
    Tab t;
    QVERIFY(start_pump_frozen(t.w));
    QVERIFY(t.open());
    PlantRunner& runner = t.w.clock->runner();
    for (const char* text : {"600:fail:P1:trip", "750:ack:P1-NOFLOW"}) {
        QVERIFY(runner.schedule(*parse_command(text)).ok());
    }
    t.w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    QVERIFY(run_until(t.w, 1000));
    QApplication::processEvents();
    const std::uint64_t now = t.w.clock->step();
    const std::uint64_t dirty = t.raised_at("F1-DIRTY");
    const std::uint64_t noflow = t.raised_at("P1-NOFLOW");
    const std::uint64_t lowflow = t.raised_at("VX1-LOWFLOW");
    QCOMPARE(t.raised.size(), std::size_t{3});
    QVERIFY(dirty > 0 && dirty < 600 && noflow > 600 && noflow < 750 && lowflow > 600);

    QCOMPARE(t.counts(0), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    QCOMPARE(t.counts(1), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    QCOMPARE(t.counts(2), (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    QCOMPARE(t.text("alarmsRaised"), QStringLiteral("3"));
    QCOMPARE(t.text("alarmRate"), QString::number(3 * 3000.0 / static_cast<double>(now), 'f', 1));
    QCOMPARE(t.text("alarmBusiest"), QStringLiteral("3"));
    QCOMPARE(t.text("alarmFlood"), QStringLiteral("0:00"));
    // Waited (750 - noflow) steps of 0.2 s.
    const std::uint64_t tenths = (750 - noflow) * 2;
    const QString after = QStringLiteral("%1.%2 s").arg(tenths / 10).arg(tenths % 10);
    QStringList expected = {
        QStringLiteral("F1-DIRTY | ") + at(dirty) + QStringLiteral(" | not yet"),
        QStringLiteral("P1-NOFLOW | ") + at(noflow) + QStringLiteral(" | ") + after,
        QStringLiteral("VX1-LOWFLOW | ") + at(lowflow) + QStringLiteral(" | not yet")};
    if (lowflow < noflow) {
        expected.swapItemsAt(1, 2);
    }
    QCOMPARE(t.waits(), expected);

    // The trainee's panel as the README shows it: two high alarms, one
    // acknowledged, and the filter's low one.
    if (const char* dir_for_pictures = std::getenv("MORVIKA_SCREENSHOTS")) {
        auto* panel = t.w.form.findChild<ui::AlarmPanel*>(QStringLiteral("alarmPanel"));
        QVERIFY(panel != nullptr && panel->isVisible());
        QCOMPARE(panel->findChild<QTableWidget*>(QStringLiteral("alarmList"))->rowCount(), 3);
        QVERIFY(panel->grab().save(QString::fromLocal8Bit(dir_for_pictures) +
                                   QStringLiteral("/alarm-panel.png")));
    }

    // Hidden behind the malfunctions' tab, it stands still while every
    // alarm is acknowledged; shown again, it has caught up.
    t.show(false);
    QVERIFY(!t.summary()->isVisible());
    QVERIFY(t.w.clock->give(*parse_command("0:ack:all")).ok());
    QVERIFY(run_until(t.w, now + 50));
    QCOMPARE(t.counts(0), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    QCOMPARE(t.waits(), expected);
    t.show(true);
    QCOMPARE(t.counts(0), (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
    QCOMPARE(t.counts(2), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    QVERIFY(!t.waits().join(QLatin1Char('\n')).contains(QStringLiteral("not yet")));
}

int run_alarm_summary_test(int argc, char** argv) {
    AlarmSummaryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AlarmSummaryTest.moc"
