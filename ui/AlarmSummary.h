// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's view of the alarms, a tab of the instructor window: how
// many alarms are active now by priority, unacknowledged and acknowledged,
// and the figures of the run from the alarm history (AlarmHistory.h):
// alarms raised, the rate per 10 minutes of plant time, the busiest 10
// minutes, the longest flood, and how long each raising waited for its
// acknowledgement.
//
// It reads the plant only while shown: hidden, it costs the plant's tick
// nothing, and it catches up when shown.
//
// Lifetime: the plant's control and its history must outlive the view.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "runner/AlarmHistory.h"

class QLabel;
class QTreeWidget;

namespace ui {

class PlantControl;

class AlarmSummary : public QWidget {
    Q_OBJECT

  public:
    AlarmSummary(PlantControl& clock, const AlarmHistory& history, QWidget* parent = nullptr);

    // The columns of the counts (one row a priority, high first) and of the waits.
    enum CountColumn { priority_column, unacknowledged_column, acknowledged_column };
    enum WaitColumn { wait_tag_column, wait_raised_column, wait_answer_column };

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Shows the alarms and the figures as the plant stands, if shown.
    void refresh();

    PlantControl& clock_;
    const AlarmHistory& history_;
    QTreeWidget* counts_ = nullptr;
    QLabel* raised_ = nullptr;
    QLabel* rate_ = nullptr;
    QLabel* busiest_ = nullptr;
    QLabel* flood_ = nullptr;
    QTreeWidget* waits_ = nullptr;
    // What the waits list shows, as tag, raised step and acknowledged step
    // (or none): rebuilt only when it changes.
    std::vector<AlarmWait> shown_waits_;
};

}  // namespace ui
