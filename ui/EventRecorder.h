// The commands of the run as the instructor sees them: every line the event
// log writes, with the plant time and the wall-clock time it came at.
//
// The recorder listens to the program-wide log `tslog` from its construction
// to its destruction, so it hears exactly the lines that reach the file:
// the operator's commands and the backflush's alike. It keeps them all, as
// the file does; the markers on the trends are the events of the run as it
// stands now, cut back when the plant is returned to an earlier state.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "Loggstrom.h"

namespace Morvika {

class PlantClock;

struct PlantEvent {
    std::uint64_t step;  // the plant time: the step after which it was given
    QDateTime clock;     // the local time it was written
    QString text;        // the log line, decoded from Windows-1252
};

class EventRecorder : public QObject, private LogListener {
    Q_OBJECT

  public:
    // Listens to `tslog` until destroyed; `clock` must outlive the recorder.
    explicit EventRecorder(PlantClock& clock, QObject* parent = nullptr);
    ~EventRecorder() override;

    // Every event of the program's run, oldest first: the log file's lines.
    const std::vector<PlantEvent>& events() const { return events_; }
    // The events of the plant's present run, oldest first: those given
    // before the restored step of the last reset or backtrack, and since.
    const std::vector<PlantEvent>& markers() const { return markers_; }

  signals:
    void event_added(const Morvika::PlantEvent& event);
    void markers_changed();

  private:
    void line_written(std::string_view line) override;
    void plant_restored(bool new_run);

    PlantClock& clock_;
    std::vector<PlantEvent> events_;
    std::vector<PlantEvent> markers_;
};

}  // namespace Morvika
