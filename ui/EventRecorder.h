// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The events of the run as the instructor sees them: every command given to
// the plant, every command of the backflush, malfunctions, repairs and the
// alarms' changes, with the plant time and the wall-clock time they came at,
// each told as EventText.h words it. A command that changed several alarms
// (an acknowledgement of all) is one row.
//
// The recorder hears the plant clock, not the log file, so the record is
// whole even when the file cannot be written. It is the event list's model
// (a table of plant time, clock and text) and keeps the newest kListed
// events of the program's run; older ones leave the list, counted in
// dropped(), while the log file keeps every line. An event of a stretch
// that a backtrack or a reset has undone stays listed, marked undone.
//
// The markers on the trends are the events of the run as it stands now,
// cut back when the plant is returned to an earlier state, and only those
// of the last hour of plant time, which is all the trends can show.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <deque>

#include "runner/PlantEvent.h"

namespace ui {

class PlantClock;

struct RecordedEvent {
    EventKind kind;
    std::uint64_t step;   // the plant time: the step after which it was given
    QDateTime clock;      // the local time it came at
    QString target;       // the component, e.g. "V1"
    QString text;         // its words, in the user's language
    QString log_line;     // the event log's line for it, decoded; empty if none
    bool logged = false;  // whether the line reached the log file
    bool undone = false;  // in a stretch of plant time since undone
    // Who gave its command: a lesson's event or a person (none: a person).
    Origin origin = Origin::person;
};

// An event as the trends mark it.
struct EventMarker {
    std::uint64_t step;
    EventKind kind;
    Origin origin = Origin::person;  // who gave its command
};

class EventRecorder : public QAbstractTableModel {
    Q_OBJECT

  public:
    // The most events listed; beyond it the oldest leave the list.
    static constexpr std::size_t kListed = 10000;
    // The columns of the list.
    enum Column { plant_time_column, clock_column, text_column, column_count };

    // Hears `clock`, which must outlive the recorder.
    explicit EventRecorder(PlantClock& clock, QObject* parent = nullptr);

    // The events listed, oldest first: the newest kListed of the program's
    // run.
    const std::deque<RecordedEvent>& events() const { return events_; }
    // How many older events have left the list.
    std::uint64_t dropped() const { return dropped_; }
    // The events of the plant's present run within the last hour of plant
    // time, oldest first: those given before the restored step of the last
    // reset or backtrack, and since.
    const std::deque<EventMarker>& markers() const { return markers_; }

    // Marks every event of the present run undone, as a reset would: a
    // lesson started sets the run before it aside.
    void set_aside_run();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The texts of a row, and an undone row greyed, in italics and marked.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  signals:
    // After `event` was added as the last row.
    void event_added(const ui::RecordedEvent& event);
    void markers_changed();

  private:
    void record(const PlantEvent& event);
    void plant_restored(bool new_run);
    // Marks undone the present run's events from step `from` on.
    void mark_undone_from(std::uint64_t from);

    PlantClock& clock_;
    std::deque<RecordedEvent> events_;
    std::uint64_t dropped_ = 0;
    // The number, counted over the program's run, of the first event of
    // the present run: events before it are of a run a snapshot replaced.
    std::uint64_t run_start_ = 0;
    std::deque<EventMarker> markers_;
};

}  // namespace ui
