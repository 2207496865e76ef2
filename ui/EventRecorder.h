// The events of the run as the instructor sees them: every command given to
// the plant and every command of the backflush, with the plant time and the
// wall-clock time it came at.
//
// The recorder hears the plant clock, not the log file, so the record is
// whole even when the file cannot be written. It keeps every event of the
// program's run, as the file keeps every line; the markers on the trends
// are the events of the run as it stands now, cut back when the plant is
// returned to an earlier state.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "PlantEvent.h"

namespace Morvika {

class PlantClock;

struct RecordedEvent {
    EventKind kind;
    std::uint64_t step;  // the plant time: the step after which it was given
    QDateTime clock;     // the local time it came at
    QString target;      // the component, e.g. "V1"
    QString text;        // the log line, decoded from Windows-1252
};

class EventRecorder : public QObject {
    Q_OBJECT

  public:
    // Hears `clock`, which must outlive the recorder.
    explicit EventRecorder(PlantClock& clock, QObject* parent = nullptr);

    // Every event of the program's run, oldest first.
    const std::vector<RecordedEvent>& events() const { return events_; }
    // The events of the plant's present run, oldest first: those given
    // before the restored step of the last reset or backtrack, and since.
    const std::vector<RecordedEvent>& markers() const { return markers_; }

  signals:
    void event_added(const Morvika::RecordedEvent& event);
    void markers_changed();

  private:
    void record(const PlantEvent& event);
    // A malfunction or repair in words: "Malfunction: V2 leak 0.3".
    QString describe_malfunction(const PlantEvent& event) const;
    void plant_restored(bool new_run);

    PlantClock& clock_;
    std::vector<RecordedEvent> events_;
    std::vector<RecordedEvent> markers_;
};

}  // namespace Morvika
