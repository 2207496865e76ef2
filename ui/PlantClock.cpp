#include "PlantClock.h"

#include <algorithm>

#include "Kretslopp.h"
#include "Steg.h"

namespace Morvika {

QString plant_time_text(std::uint64_t step) {
    const std::uint64_t seconds = step * kTickIntervalMs / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

PlantClock::PlantClock(Kretsloppsfalt& circuit, QObject* parent)
    : QObject(parent), circuit_(circuit), start_(snapshot::capture(circuit, 0)) {
    history_.record(0, csv::read_row(circuit_));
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
    const double dt = steglangd(kTickIntervalMs);
    bool ring_changed = false;
    for (int i = 0; i < count; ++i) {
        // One step alone is the window's own step, labels and all; of several,
        // only the last state is shown.
        if (count == 1) {
            simuleringssteg(circuit_.first, dt);
        } else {
            dynamiksteg(circuit_.first, dt);
        }
        ++step_;
        history_.record(step_, csv::read_row(circuit_));
        if (step_ % kBacktrackInterval == 0) {
            if (backtrack_.size() == kBacktrackCount) {
                backtrack_.pop_front();
            }
            backtrack_.push_back(capture());
            ring_changed = true;
        }
    }
    if (count > 1) {
        refresh_labels(circuit_.first);
    }
    emit stepped();
    if (ring_changed) {
        emit controls_changed();
    }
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

snapshot::PlantState PlantClock::capture() const {
    return snapshot::capture(circuit_, step_);
}

void PlantClock::restore(const snapshot::PlantState& state, bool same_run) {
    snapshot::restore(circuit_, state);
    step_ = state.step;
    tick_phase_ = 0;
    if (!same_run) {
        backtrack_.clear();
        history_.clear();
    }
    while (!backtrack_.empty() && backtrack_.back().step > step_) {
        backtrack_.pop_back();
    }
    history_.cut_from(step_);
    history_.record(step_, csv::read_row(circuit_));
    emit restored(!same_run);
    emit controls_changed();
}

void PlantClock::backtrack_to(std::size_t index) {
    if (index < backtrack_.size()) {
        const snapshot::PlantState point = backtrack_[index];
        set_running(false);
        restore(point, true);
    }
}

}  // namespace Morvika
