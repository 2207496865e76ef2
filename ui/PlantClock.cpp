// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PlantClock.h"

#include <algorithm>

#include "lesson/LessonRun.h"
#include "model/PlantTime.h"

namespace ui {

QString plant_time_text(std::uint64_t step) {
    return QString::fromStdString(plant_clock_text(step));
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
    const std::size_t checkpoints_before = runner_.checkpoints().size();
    bool noted = false;
    if (lesson_ == nullptr) {
        // One step alone is the window's own step, labels and all; of
        // several, only the last state is shown.
        runner_.advance(static_cast<std::uint64_t>(count), PlantRunner::Labels::each_step);
    } else {
        noted = advance_lesson(count);
    }
    emit stepped();
    if (noted) {
        emit lesson_noted();
    }
    if ((!points.empty() && points.back().step != newest_before) ||
        runner_.checkpoints().size() != checkpoints_before) {
        emit controls_changed();
    }
}

bool PlantClock::advance_lesson(int count) {
    lesson::LessonRun& run = *lesson_;
    const bool finished_before = run.finished();
    const std::size_t notes_before = run.notes().size();
    const std::uint64_t cut_before = run.notes_cut();
    bool stop = false;
    const auto on_step = [&run, &stop](std::uint64_t step) {
        const std::size_t known = run.notes().size();
        const bool was_finished = run.finished();
        run.after_step(step);
        for (std::size_t i = known; i < run.notes().size(); ++i) {
            stop = stop || run.notes()[i].kind == lesson::LessonAction::Kind::freeze;
        }
        stop = stop || (run.finished() && !was_finished);
    };
    if (count == 1) {
        runner_.advance(1, PlantRunner::Labels::each_step, on_step);
    } else {
        // Step by step, so as to stop at the step the lesson asks; the
        // labels are drawn once, as for several steps in one call.
        for (int i = 0; i < count && !stop; ++i) {
            runner_.advance(1, PlantRunner::Labels::none, on_step);
        }
        runner_.advance(0, PlantRunner::Labels::last_step);
    }
    if (stop) {
        set_running(false);
    }
    return run.notes().size() != notes_before || run.notes_cut() != cut_before ||
           run.finished() != finished_before;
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

}  // namespace ui
