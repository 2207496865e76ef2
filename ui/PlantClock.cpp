#include "PlantClock.h"

#include <algorithm>

#include "Steg.h"

namespace Morvika {

QString plant_time_text(std::uint64_t step) {
    const std::uint64_t seconds = step * kTickIntervalMs / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

PlantClock::PlantClock(PlantRunner& runner, QObject* parent) : QObject(parent), runner_(runner) {
    runner_.add_listener(this);
}

PlantClock::~PlantClock() {
    runner_.remove_listener(this);
}

bool PlantClock::tick() {
    if (!running_) {
        return false;
    }
    const Speed& speed = kSpeeds[static_cast<std::size_t>(speed_)];
    tick_phase_ = (tick_phase_ + 1) % speed.ticks;
    if (tick_phase_ != 0) {
        return false;
    }
    advance(speed.steps);
    return true;
}

void PlantClock::step_once() {
    set_running(false);
    advance(1);
}

void PlantClock::advance(int count) {
    const auto& points = runner_.backtrack_points();
    const std::uint64_t newest_before = points.empty() ? 0 : points.back().step;
    // One step alone is the window's own step, labels and all; of several,
    // only the last state is shown.
    runner_.advance(static_cast<std::uint64_t>(count), PlantRunner::Labels::each_step);
    emit stepped();
    if (!points.empty() && points.back().step != newest_before) {
        emit controls_changed();
    }
}

void PlantClock::plant_event(const PlantEvent& event) {
    emit event_happened(event);
}

void PlantClock::plant_restored(std::uint64_t /*step*/, bool new_run) {
    tick_phase_ = 0;
    emit restored(new_run);
    emit controls_changed();
}

void PlantClock::set_running(bool running) {
    if (running != running_) {
        running_ = running;
        tick_phase_ = 0;
        emit controls_changed();
    }
}

void PlantClock::set_speed_index(int index) {
    index = std::clamp(index, 0, static_cast<int>(kSpeeds.size()) - 1);
    if (index != speed_) {
        speed_ = index;
        tick_phase_ = 0;
        emit controls_changed();
    }
}

QString PlantClock::speed_label() const {
    return QString::fromUtf8(kSpeeds[static_cast<std::size_t>(speed_)].label);
}

void PlantClock::backtrack_to(std::size_t index) {
    if (index < runner_.backtrack_points().size()) {
        set_running(false);
        runner_.backtrack_to(index);
    }
}

}  // namespace Morvika
