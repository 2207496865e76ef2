#include "EventRecorder.h"

#include <algorithm>
#include <string>

#include "PlantClock.h"
#include "QtGraphics.h"

namespace Morvika {

EventRecorder::EventRecorder(PlantClock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    tslog.set_listener(this);
    connect(&clock_, &PlantClock::restored, this, &EventRecorder::plant_restored);
}

EventRecorder::~EventRecorder() {
    tslog.set_listener(nullptr);
}

void EventRecorder::line_written(std::string_view line) {
    const PlantEvent event{clock_.step(), QDateTime::currentDateTime(),
                           fran_cp1252(std::string(line).c_str())};
    events_.push_back(event);
    markers_.push_back(event);
    emit event_added(event);
    emit markers_changed();
}

void EventRecorder::plant_restored(bool new_run) {
    // A command given at the restored step came after the state now restored.
    const std::uint64_t now = clock_.step();
    std::erase_if(markers_, [&](const PlantEvent& e) { return new_run || e.step >= now; });
    emit markers_changed();
}

}  // namespace Morvika
