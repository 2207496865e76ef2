// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor window: run and freeze, one step, speed, reset, snapshots
// and backtrack beside the plant time (PlantControls.h); live trends of
// chosen values with the commands marked on them, and the list of the
// commands; the malfunctions and the lesson (see LessonPanel.h) in tabs; the
// class (ClassTab.h). While the Class tab shows a trainee, the controls act
// on that trainee's plant, and say so; else on the teacher's own.
//
// A top-level window of its own, opened with F2 from the operator window.
// Closing it only hides it; the plant goes on as it is. It works through the
// plant clock, the event recorder, the alarm history and the lesson session,
// which must outlive it.
#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QStackedWidget;
class QTabWidget;
class QTableView;

class AlarmHistory;

namespace ui {

class ClassTab;
class EventRecorder;
class LessonSession;
class PlantClock;
class PlantControl;
class PlantControls;
class TraineeControl;
class TrendChart;

class InstructorWindow : public QWidget {
    Q_OBJECT

  public:
    // Lists the events of `events`, whose model it shows.
    InstructorWindow(PlantClock& clock, EventRecorder& events, const AlarmHistory& alarm_history,
                     LessonSession& lessons, QWidget* parent = nullptr);
    ~InstructorWindow() override;

  private:
    // The plant the controls act on now.
    PlantControl& steered();
    // Gives the controls to the plant the window shows: the trainee the
    // Class tab watches while it is shown, else the teacher's own.
    void follow_view();
    // Follows a new event at the end of the list.
    void add_event();
    // Says how many older events have left the list, once some have.
    void show_dropped();
    // Shows, once, that the event log file is not being written.
    void show_log_state();

    PlantClock& clock_;
    const EventRecorder& events_;
    LessonSession& lessons_;
    QStackedWidget* columns_ = nullptr;
    PlantControls* own_controls_ = nullptr;
    QWidget* trainee_column_ = nullptr;
    TraineeControl* trainee_control_ = nullptr;
    QTabWidget* views_ = nullptr;
    ClassTab* class_tab_ = nullptr;
    bool scroll_due_ = false;  // the event list scrolls to its end soon
    TrendChart* trends_ = nullptr;
    QTableView* event_list_ = nullptr;
    QLabel* log_warning_ = nullptr;
    QLabel* dropped_note_ = nullptr;
};

}  // namespace ui
