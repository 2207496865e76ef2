// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/AlarmSummary.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "model/Steg.h"
#include "ui/PlantClock.h"
#include "ui/PlantControl.h"

namespace ui {

namespace {

// Keeps an on-screen account of the alarms: a small table of counts, four figures and a list of
// waits. The constructor builds the widgets and ties refresh() to three signals of the plant's
// control; showEvent() calls it too, because refresh() returns at once while the widget is hidden.
// A refresh counts the alarms from the plant, asks the history for its figures at the present
// step, and rebuilds the waits if same() finds a difference from the copy in shown_waits_.
constexpr std::array<AlarmPriority, 3> kPriorities = {AlarmPriority::high, AlarmPriority::medium,
                                                      AlarmPriority::low};

// An acknowledgement changes a wait that is already listed, so it is compared as well as the tag
// and the raised step.
bool same(const AlarmWait& a, const AlarmWait& b) {
    return a.tag == b.tag && a.raised == b.raised && a.acknowledged == b.acknowledged;
}

// A span of `steps` steps in seconds with one decimal, "12.4 s".
QString seconds_text(std::uint64_t steps) {
    // Worked through for 9960 ms: the whole-number division by 100 gives 99, and 99 / 10.0 is 9.9.
    // Formatting 9.96 directly with one decimal would give 10.0.
    const std::uint64_t ms = steps * kTickIntervalMs;
    // Cut to the tenth, not rounded: 9.96 s is not yet 10.
    return AlarmSummary::tr("%1 s").arg(
        QLocale().toString(static_cast<double>(ms / 100) / 10.0, 'f', 1));
}

}  // namespace

AlarmSummary::AlarmSummary(PlantControl& clock, const AlarmHistory& history, QWidget* parent)
    : QWidget(parent), clock_(clock), history_(history) {
    setObjectName(QStringLiteral("alarmSummary"));

    counts_ = new QTreeWidget(this);
    counts_->setObjectName(QStringLiteral("alarmCounts"));
    counts_->setHeaderLabels({tr("Active now"), tr("Unacknowledged"), tr("Acknowledged")});
    counts_->setRootIsDecorated(false);
    counts_->setSelectionMode(QAbstractItemView::NoSelection);
    // The order of the rows matters: refresh() finds a row by the number of its priority.
    for (const QString& name : {tr("High"), tr("Medium"), tr("Low")}) {
        new QTreeWidgetItem(counts_, {name, QStringLiteral("0"), QStringLiteral("0")});
    }
    // Room for four lines, the header and three priorities, and 8 pixels over. The row height is
    // known only once a row exists, so this follows the loop.
    counts_->setMaximumHeight(counts_->sizeHintForRow(0) * 4 + 8);

    const auto figure = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    raised_ = figure("alarmsRaised");
    rate_ = figure("alarmRate");
    busiest_ = figure("alarmBusiest");
    flood_ = figure("alarmFlood");
    auto* figures = new QFormLayout;
    figures->addRow(tr("Raised in this run:"), raised_);
    figures->addRow(tr("Per 10 minutes:"), rate_);
    figures->addRow(tr("Busiest 10 minutes:"), busiest_);
    figures->addRow(tr("Longest flood (10 or more in 10 minutes):"), flood_);

    waits_ = new QTreeWidget(this);
    waits_->setObjectName(QStringLiteral("alarmWaits"));
    waits_->setHeaderLabels({tr("Alarm"), tr("Raised at"), tr("Acknowledged after")});
    waits_->setRootIsDecorated(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(counts_);
    layout->addLayout(figures);
    layout->addWidget(new QLabel(tr("Waits for acknowledgement"), this));
    layout->addWidget(waits_, 1);

    connect(&clock_, &PlantControl::stepped, this, &AlarmSummary::refresh);
    connect(&clock_, &PlantControl::restored, this, &AlarmSummary::refresh);
    connect(&clock_, &PlantControl::event_happened, this, &AlarmSummary::refresh);
    refresh();
}

void AlarmSummary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The widget already counts as visible when the show event arrives, so refresh() does its work
    // here.
    refresh();
}

void AlarmSummary::refresh() {
    if (!isVisible()) {
        return;
    }
    const AlarmSet& alarms = clock_.plant().alarms();
    std::array<std::array<int, 2>, kPriorities.size()> counts{};
    for (std::size_t i = 0; i < alarms.statuses().size(); ++i) {
        const AlarmState state = alarms.statuses()[i].state;
        if (state != AlarmState::active && state != AlarmState::acknowledged) {
            continue;  // normal, or returned: its condition has cleared
        }
        // Statuses and definitions run in parallel, so one index serves both. The priority's value
        // picks the row.
        const auto p = static_cast<std::size_t>(alarms.definitions()[i].priority);
        ++counts[p][state == AlarmState::acknowledged ? 1 : 0];
    }
    for (std::size_t p = 0; p < kPriorities.size(); ++p) {
        QTreeWidgetItem* row = counts_->topLevelItem(static_cast<int>(p));
        row->setText(unacknowledged_column, QString::number(counts[p][0]));
        row->setText(acknowledged_column, QString::number(counts[p][1]));
    }

    const AlarmFigures f = history_.figures(clock_.step());
    raised_->setText(QString::number(f.raised));
    rate_->setText(QLocale().toString(f.per_10_minutes, 'f', 1));
    busiest_->setText(QString::number(f.most_in_10_minutes));
    flood_->setText(plant_time_text(f.longest_flood));

    // The sizes are compared first, since std::equal reads as many elements of shown_waits_ as
    // f.waits has.
    const bool unchanged = f.waits.size() == shown_waits_.size() &&
                           std::equal(f.waits.begin(), f.waits.end(), shown_waits_.begin(), same);
    // Leaving an unchanged list alone keeps the user's scroll position; a rebuild jumps to the
    // end.
    if (unchanged) {
        return;
    }
    waits_->clear();
    for (const AlarmWait& wait : f.waits) {
        new QTreeWidgetItem(
            waits_,
            {QString::fromStdString(wait.tag), plant_time_text(wait.raised),
             wait.acknowledged ? seconds_text(*wait.acknowledged - wait.raised) : tr("not yet")});
    }
    waits_->scrollToBottom();  // the newest
    shown_waits_ = f.waits;
}

}  // namespace ui
