#include "EventRecorder.h"

#include <algorithm>
#include <string>

#include "PlantClock.h"
#include "QtGraphics.h"

namespace Morvika {

EventRecorder::EventRecorder(PlantClock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    connect(&clock_, &PlantClock::event_happened, this, &EventRecorder::record);
    connect(&clock_, &PlantClock::restored, this, &EventRecorder::plant_restored);
}

void EventRecorder::record(const PlantEvent& event) {
    // The log line as the file has it; a command that writes none is shown
    // in its text form.
    // An alarm's change without a command shows the alarm's message.
    const std::string& text = !event.log_line.empty()  ? event.log_line
                              : !event.command.empty() ? event.command
                                                       : event.message;
    const RecordedEvent recorded{event.kind, event.step, QDateTime::currentDateTime(),
                                 QString::fromStdString(event.target), fran_cp1252(text.c_str())};
    events_.push_back(recorded);
    markers_.push_back(recorded);
    emit event_added(recorded);
    emit markers_changed();
}

void EventRecorder::plant_restored(bool new_run) {
    // A command given at the restored step came after the state now restored.
    const std::uint64_t now = clock_.step();
    std::erase_if(markers_, [&](const RecordedEvent& e) { return new_run || e.step >= now; });
    emit markers_changed();
}

}  // namespace Morvika
