// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/EventRecorder.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <string>

#include "display/qt/QtGraphics.h"
#include "model/PlantHistory.h"
#include "ui/ModelTexts.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"

namespace ui {

// The clock's two signals drive the recorder: a new event becomes the last row and a marker, while
// a restored plant cuts the markers back but keeps the rows, which at most become undone. Rows
// leave only at the front, when the list is full.
EventRecorder::EventRecorder(PlantClock& clock, QObject* parent)
    : QAbstractTableModel(parent), clock_(clock) {
    connect(&clock_, &PlantClock::event_happened, this, &EventRecorder::record);
    connect(&clock_, &PlantClock::restored, this, &EventRecorder::plant_restored);
}

void EventRecorder::record(const PlantEvent& event) {
    // A command is one row, however many alarms it changed.
    if (!event.opens_entry()) {
        return;
    }
    const QString text = entry_text(event);
    const Origin origin = event.command ? event.command->origin : Origin::person;

    // The size grows by one a call, so dropping one row is always enough. The removal is closed
    // before the insertion opens, and the new row's index is taken after it: 10000 rows become
    // 9999, and the event goes in at index 9999.
    if (events_.size() == kListed) {
        beginRemoveRows(QModelIndex(), 0, 0);
        events_.pop_front();
        // An event's number over the program's run is dropped_ plus its index. Counting the drop
        // together with the pop keeps that number fixed, so run_start_ needs no adjusting: number
        // 5 is index 5 before the drop and index 4 after it.
        ++dropped_;
        endRemoveRows();
    }
    const int row = static_cast<int>(events_.size());
    beginInsertRows(QModelIndex(), row, row);
    events_.push_back({.kind = event.kind,
                       .step = event.step,
                       .clock = QDateTime::currentDateTime(),
                       .target = QString::fromStdString(event.target),
                       .text = text,
                       .log_line = fran_cp1252(event.log_line.c_str()),
                       .logged = event.logged,
                       .origin = origin});
    endInsertRows();

    // The trends show the last hour; a marker older than that is never drawn.
    while (!markers_.empty() && markers_.front().step + PlantHistory::kHourOfSteps <= event.step) {
        // Testing the front is enough, as the markers rise in step. The hour is added to the
        // marker's step, not taken from the event's, because an unsigned difference would wrap
        // round during the first hour.
        markers_.pop_front();
    }
    markers_.push_back({event.step, event.kind, origin});
    // The slots get a reference to the stored row, with its marker already in place. It holds only
    // until the row leaves the list, so a slot that needs the event for longer must copy it.
    emit event_added(events_.back());
    emit markers_changed();
}

void EventRecorder::plant_restored(bool new_run) {
    // A command given at the restored step came after the state now restored.
    const std::uint64_t now = clock_.step();
    // With the plant restored to step 500, a marker at 499 stays and one at 500 goes.
    std::erase_if(markers_, [&](const EventMarker& e) { return new_run || e.step >= now; });
    // The new start is the number the next event will get: with 3 dropped and 10 listed it is 13,
    // so later passes of mark_undone_from() stop before the rows now listed.
    if (new_run) {
        // A snapshot's plant is another run: what came before stays as it was.
        run_start_ = dropped_ + events_.size();
    } else {
        mark_undone_from(now);
    }
    emit markers_changed();
}

void EventRecorder::set_aside_run() {
    markers_.clear();
    // No step is below 0, so the walk goes back to the start of the present run. run_start_ stays
    // as it is; the rows are skipped later because they are already undone.
    mark_undone_from(0);
    emit markers_changed();
}

void EventRecorder::mark_undone_from(std::uint64_t from) {
    // The present run's events not yet undone rise in step: those from
    // `from` on are undone now, back to the first before it.
    std::size_t first = events_.size();
    std::size_t last = 0;
    // The test comes before the decrement, so the body sees the last index down to 0 and an empty
    // list is never entered. The second condition compares event numbers, not indices, so it still
    // holds after rows have been dropped.
    for (std::size_t i = events_.size(); i-- > 0 && dropped_ + i >= run_start_;) {
        RecordedEvent& event = events_[i];
        if (event.undone) {
            // An undone row must not end the walk, since its step may be higher or lower than its
            // neighbours'. Take events at 100, 200 and 300, a return to 150, then an event at 180.
            // A return to 120 marks 180, passes over 300 and 200, and stops at 100.
            continue;
        }
        if (event.step < from) {
            break;
        }
        event.undone = true;
        first = i;
        last = std::max(last, i);
    }
    // If nothing was marked, first is still the size and no signal goes out. Otherwise one signal
    // spans the lowest to the highest row marked, in all columns, because the colour and font
    // change along with the text. Rows between them that were undone before are merely redrawn.
    if (first < events_.size()) {
        emit dataChanged(index(static_cast<int>(first), 0),
                         index(static_cast<int>(last), column_count - 1));
    }
}

int EventRecorder::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(events_.size());
}

int EventRecorder::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant EventRecorder::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(events_.size())) {
        return {};
    }
    const RecordedEvent& event = events_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case plant_time_column:
                    return plant_time_text(event.step);
                case clock_column:
                    return event.clock.toString(QStringLiteral("HH:mm:ss"));
                case text_column:
                    // The text may be a lesson's alarm message.
                    return event.undone ? tr("%1 (undone)").arg(isolated(event.text)) : event.text;
                default:
                    return {};
            }
        case Qt::ToolTipRole:
            if (index.column() != text_column) {
                return {};
            }
            {
                // The text may be a lesson's alarm message.
                QString tip =
                    event.undone
                        ? tr("%1\nUndone: the plant was put back to before it.").arg(event.text)
                        : event.text;
                if (!event.log_line.isEmpty()) {
                    tip += QLatin1Char('\n') +
                           (event.logged ? tr("Log: %1").arg(event.log_line)
                                         : tr("Not in the log file: %1").arg(event.log_line));
                }
                return tool_tip_text(tip);
            }
        case Qt::ForegroundRole:
            // An empty variant leaves the view its own colour, so ordinary rows follow the
            // palette.
            return event.undone ? QVariant(QColor(Qt::gray)) : QVariant();
        case Qt::FontRole:
            if (event.undone) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            return {};
        default:
            return {};
    }
}

QVariant EventRecorder::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case plant_time_column:
            return tr("Plant time");
        case clock_column:
            return tr("Clock");
        case text_column:
            return tr("Event");
        default:
            return {};
    }
}

}  // namespace ui
