// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PlantClock.h"

#include "lesson/LessonRun.h"
#include "model/PlantTime.h"

namespace ui {

QString plant_time_text(std::uint64_t step) {
    return QString::fromStdString(plant_clock_text(step));
}

PlantClock::PlantClock(PlantRunner& runner, QObject* parent)
    : PlantControl(parent), runner_(runner) {
    // From here on the runner calls plant_event() and plant_restored() on this object, so the
    // destructor has to take it off the runner's list again, while the runner, which outlives the
    // clock, still exists.
    runner_.add_listener(this);
}

PlantClock::~PlantClock() {
    runner_.remove_listener(this);
}

bool PlantClock::tick() {
    if (!running_) {
        return false;
    }
    const int steps = pace_.tick();
    // Below x1 some ticks are due no step; false tells the caller that the surface has nothing new
    // to draw.
    if (steps == 0) {
        return false;
    }
    advance(steps);
    return true;
}

void PlantClock::step_once() {
    set_running(false);
    advance(1);
}

void PlantClock::advance(int count) {
    // `points` refers to the runner's live list, so the newest step is copied out before the plant
    // moves on. Comparing that step rather than the list's size also notices a new point that
    // comes in just as the oldest one leaves.
    const auto& points = runner_.backtrack_points();
    const std::uint64_t newest_before = points.empty() ? 0 : points.back().step;
    const std::size_t checkpoints_before = runner_.checkpoints().size();
    const lesson::PaceSteps steps = lesson::advance_pace(runner_, lesson_, count, true);
    if (steps.stop) {
        set_running(false);
    }
    const bool noted = steps.noted;
    emit stepped();
    if (noted) {
        emit lesson_noted();
    }
    if ((!points.empty() && points.back().step != newest_before) ||
        runner_.checkpoints().size() != checkpoints_before) {
        emit controls_changed();
    }
}

void PlantClock::set_lesson(lesson::LessonRun* run) {
    lesson_ = run;
}

void PlantClock::return_to_checkpoint(std::size_t index) {
    if (index < runner_.checkpoints().size()) {
        set_running(false);
        runner_.return_to_checkpoint(index);
    }
}

void PlantClock::plant_event(const PlantEvent& event) {
    emit event_happened(event);
}

void PlantClock::plant_restored(std::uint64_t /*step*/, bool new_run) {
    pace_.restart();
    emit restored(new_run);
    emit controls_changed();
}

void PlantClock::set_running(bool running) {
    if (running != running_) {
        running_ = running;
        pace_.restart();
        emit controls_changed();
    }
}

void PlantClock::set_speed_index(int index) {
    if (pace_.set_speed_index(index)) {
        emit controls_changed();
    }
}

Status PlantClock::backtrack_to(std::size_t index) {
    // The index is checked before anything changes, so a refused call leaves a running plant
    // running. Only then is the clock frozen and the runner taken back.
    if (index >= runner_.backtrack_points().size()) {
        return Status::error("no such backtrack point");
    }
    set_running(false);
    runner_.backtrack_to(index);
    return {};
}

}  // namespace ui
