// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson/PlantPace.h"

#include <algorithm>

#include "lesson/LessonRun.h"

namespace lesson {

bool PlantPace::set_speed_index(int index) {
    index = std::clamp(index, 0, static_cast<int>(kSpeeds.size()) - 1);
    if (index == speed_) {
        return false;
    }
    speed_ = index;
    phase_ = 0;
    return true;
}

int PlantPace::tick() {
    const Speed& now = speed();
    phase_ = (phase_ + 1) % now.ticks;
    return phase_ == 0 ? now.steps : 0;
}

PaceSteps advance_pace(PlantRunner& runner, LessonRun* run, int count, bool draw) {
    PaceSteps result;
    if (run == nullptr) {
        // One step alone is the window's own step, labels and all; of
        // several, only the last state is shown.
        runner.advance(static_cast<std::uint64_t>(count),
                       draw ? PlantRunner::Labels::each_step : PlantRunner::Labels::none);
        return result;
    }
    const bool finished_before = run->finished();
    const std::size_t notes_before = run->notes().size();
    const std::uint64_t cut_before = run->notes_cut();
    bool stop = false;
    const auto on_step = [run, &stop](std::uint64_t step) {
        const std::size_t known = run->notes().size();
        const bool was_finished = run->finished();
        run->after_step(step);
        for (std::size_t i = known; i < run->notes().size(); ++i) {
            stop = stop || run->notes()[i].kind == LessonAction::Kind::freeze;
        }
        stop = stop || (run->finished() && !was_finished);
    };
    if (count == 1) {
        runner.advance(1, draw ? PlantRunner::Labels::each_step : PlantRunner::Labels::none,
                       on_step);
    } else {
        // Step by step, so as to stop at the step the lesson asks; the
        // labels are drawn once, as for several steps in one call.
        for (int i = 0; i < count && !stop; ++i) {
            runner.advance(1, PlantRunner::Labels::none, on_step);
        }
        if (draw) {
            runner.advance(0, PlantRunner::Labels::last_step);
        }
    }
    result.stop = stop;
    result.noted = run->notes().size() != notes_before || run->notes_cut() != cut_before ||
                   run->finished() != finished_before;
    return result;
}

}  // namespace lesson
