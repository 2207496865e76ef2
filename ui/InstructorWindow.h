// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor window: run and freeze, one step, speed, reset, snapshots
// and backtrack beside the plant time; live trends of chosen values with the
// commands marked on them, and the list of the commands; the malfunctions
// and the lesson (see LessonPanel.h) in tabs.
//
// A top-level window of its own, opened with F2 from the operator window.
// Closing it only hides it; the plant goes on as it is. It works through the
// plant clock, the event recorder, the alarm history and the lesson session,
// which must outlive it.
#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

class AlarmHistory;

namespace ui {

class EventRecorder;
class LessonSession;
class PlantClock;
class SteadyLabel;
class TrendChart;

class InstructorWindow : public QWidget {
    Q_OBJECT

  public:
    // Lists the events of `events`, whose model it shows.
    InstructorWindow(PlantClock& clock, EventRecorder& events, const AlarmHistory& alarm_history,
                     LessonSession& lessons, QWidget* parent = nullptr);

  private:
    QPushButton* add_button(const char* name, const QString& text, const QString& tip,
                            const char* key);
    // Shows the clock's running state, speed and backtrack points.
    void show_controls();
    // Shows the backtrack points and checkpoints in the list, newest first.
    void show_backtrack_rows();
    // The plant time and step count at `step`, as the time label shows them.
    QString time_text(std::uint64_t step) const;
    // Shows the step count and the plant time.
    void show_time();
    void go_back();
    // Follows a new event at the end of the list.
    void add_event();
    // Says how many older events have left the list, once some have.
    void show_dropped();
    // Shows, once, that the event log file is not being written.
    void show_log_state();
    // Says what the speed makes of the lesson's time limits, while a lesson
    // that has some runs faster than x1.
    void show_speed_notice();

    PlantClock& clock_;
    const EventRecorder& events_;
    LessonSession& lessons_;
    QPushButton* run_button_ = nullptr;
    QLabel* speed_label_ = nullptr;
    SteadyLabel* time_label_ = nullptr;
    QListWidget* backtrack_list_ = nullptr;
    bool scroll_due_ = false;  // the event list scrolls to its end soon
    QPushButton* back_button_ = nullptr;
    TrendChart* trends_ = nullptr;
    QTableView* event_list_ = nullptr;
    QLabel* log_warning_ = nullptr;
    QLabel* dropped_note_ = nullptr;
    QLabel* speed_notice_ = nullptr;
};

}  // namespace ui
