// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the instructor's controls act on: one plant and its runner, run and
// frozen at a speed, given commands, saved, taken back. The teacher's own
// plant (PlantClock.h) and a trainee's plant in the class
// (TraineeControl.h) are both one, so that the same controls steer either.
//
// Every change of the plant goes through the plant's runner as a command of
// the common form, or as the runner's own restore, backtrack or reset; the
// signals tell the controls what happened, whoever did it.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

#include "base/Status.h"
#include "model/Command.h"
#include "model/Snapshot.h"
#include "runner/PlantEvent.h"
#include "runner/PlantRunner.h"

namespace ui {

class PlantControl : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // The plant's runner, to read.
    virtual const PlantRunner& plant() const = 0;
    // Steps since the plant's start.
    std::uint64_t step() const { return plant().step(); }

    // Whether the plant is left to run (not frozen by the controls).
    virtual bool running() const = 0;
    virtual void set_running(bool running) = 0;
    void toggle_running() { set_running(!running()); }
    // Freezes the plant and takes exactly one step.
    virtual void step_once() = 0;

    // The plant runs at lesson::kSpeeds[speed_index()].
    virtual int speed_index() const = 0;
    virtual void set_speed_index(int index) = 0;
    void slower() { set_speed_index(speed_index() - 1); }
    void faster() { set_speed_index(speed_index() + 1); }
    QString speed_label() const;

    // Gives `command` armed for its step if that is still to come
    // (PlantRunner::schedule), else now, after the present step.
    virtual Status give(const Command& command) = 0;
    // Withdraws an armed command, equal to `command`; false if none was.
    virtual bool cancel(const Command& command) = 0;

    snapshot::PlantState capture() const { return plant().capture(); }
    // The name a snapshot of this plant is proposed to be saved under,
    // without its suffix; empty: none.
    virtual QString snapshot_name() const { return {}; }
    // Whether restore() may put this plant into a saved state; a trainee's
    // plant may not: its run must replay from its lesson's start.
    virtual bool restorable() const = 0;
    // Puts the plant into `state` (PlantRunner::restore), if restorable().
    virtual void restore(const snapshot::PlantState& state) = 0;
    // Back to the plant's start.
    virtual void reset() = 0;

    // The backtrack points, oldest first.
    const std::deque<snapshot::PlantState>& backtrack_points() const {
        return plant().backtrack_points();
    }
    // Restores the point at `index` of backtrack_points() and freezes; the
    // history and the points after it are dropped. Empty on success, else
    // why not.
    virtual Status backtrack_to(std::size_t index) = 0;
    // The lesson's checkpoints that return_to_checkpoint() can restore,
    // oldest first.
    virtual const std::vector<snapshot::PlantState>& checkpoints() const = 0;
    virtual void return_to_checkpoint(std::size_t index) = 0;

    // The row of every step of the last hour, and of the state restored last.
    const PlantHistory& history() const { return plant().history(); }

  signals:
    // The plant took the steps of a tick, or a single step.
    void stepped();
    // The plant was put into another state: reset, a backtrack (an earlier
    // state of the same run), or a snapshot (`new_run`).
    void restored(bool new_run);
    // Running, speed or the backtrack points changed.
    void controls_changed();
    // Something happened to the plant: a command, a backflush, an alarm.
    void event_happened(const PlantEvent& event);
};

}  // namespace ui
