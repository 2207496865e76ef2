// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's controls over one plant (PlantControl.h), the left of
// the instructor window: the plant time, run and freeze, one step, the
// speed, reset, saving and loading snapshots, the backtrack points with Go
// back, and tabs for the malfunctions and the alarms. The window adds its
// own tabs (the trend values, the lesson) for the teacher's plant.
//
// Given a lesson session (the teacher's own plant), the backtrack list also
// names the lesson's checkpoints, and a notice says what a fast speed makes
// of the lesson's time limits.
//
// Lifetime: the plant's control, its alarm history and the lesson session
// must outlive the controls.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

class AlarmHistory;

namespace ui {

class LessonSession;
class PlantControl;
class SteadyLabel;

class PlantControls : public QWidget {
    Q_OBJECT

  public:
    PlantControls(PlantControl& plant, const AlarmHistory& alarm_history, LessonSession* lessons,
                  QWidget* parent = nullptr);

    PlantControl& plant() const { return plant_; }
    // The tabs below the backtrack points: the malfunctions and the alarms.
    QTabWidget* tabs() const { return tabs_; }

  private:
    QPushButton* add_button(const char* name, const QString& text, const QString& tip,
                            const char* key);
    // Shows the plant's running state, speed and backtrack points.
    void show_controls();
    // Shows the backtrack points and checkpoints in the list, newest first.
    void show_backtrack_rows();
    // The plant time and step count at `step`, as the time label shows them.
    QString time_text(std::uint64_t step) const;
    // Shows the step count and the plant time.
    void show_time();
    void go_back();
    // Says what the speed makes of the lesson's time limits, while a lesson
    // that has some runs faster than x1.
    void show_speed_notice();

    PlantControl& plant_;
    LessonSession* lessons_;
    QPushButton* run_button_ = nullptr;
    QLabel* speed_label_ = nullptr;
    SteadyLabel* time_label_ = nullptr;
    QListWidget* backtrack_list_ = nullptr;
    QPushButton* back_button_ = nullptr;
    QLabel* speed_notice_ = nullptr;
    QLabel* problem_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace ui
