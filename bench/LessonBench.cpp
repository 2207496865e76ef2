// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson run with many checks over an hour of plant time, as the window's
// clock steps it (the runner keeping its history and backtrack points): the
// heap the run holds at the end, and the cost of a step.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "display/Graphics.h"
#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "model/Alarm.h"
#include "model/PlantHistory.h"
#include "model/PlantValues.h"
#include "runner/PlantRunner.h"

namespace {

constexpr std::uint64_t kHour = PlantHistory::kHourOfSteps - 1;

// A lesson of `count` band checks on the cooling flow, ending after an hour.
lesson::Lesson band_lesson(std::size_t count) {
    lesson::Lesson lesson;
    lesson.title = lesson::Text("bands");
    lesson.pass_mark = 50.0;
    lesson.alarms = default_alarms();
    lesson.end_at = kHour;
    const std::size_t flow = *find_value("VX1.flode");
    for (std::size_t i = 0; i < count; ++i) {
        lesson::LessonCheck check;
        check.name = "band " + std::to_string(i);
        check.weight = 1.0;
        check.kind = lesson::LessonCheck::Kind::band;
        check.value = flow;
        check.min = 8.0 + static_cast<double>(i % 7) * 0.5;
        check.max = 14.0;
        lesson.checks.push_back(std::move(check));
    }
    return lesson;
}

// The heap in use, in megabytes, after an hour of a lesson of `checks`
// band checks (the runner's own history included: compare with 0 checks).
void BM_LessonHourMemory(benchmark::State& state) {
    const lesson::Lesson lesson = band_lesson(static_cast<std::size_t>(state.range(0)));
    double megabytes = 0.0;
    for (auto _ : state) {
        const std::size_t before = ::mallinfo2().uordblks;
        {
            NullGraphics canvas;
            auto runner = std::make_unique<PlantRunner>(canvas, PlantRunner::Options{});
            auto run = std::make_unique<lesson::LessonRun>(lesson, *runner);
            require_ok(runner->give(*parse_command("0:open:P1")), "the pump's start");
            runner->advance(kHour, PlantRunner::Labels::none,
                            [&run](std::uint64_t step) { run->after_step(step); });
            benchmark::DoNotOptimize(run->result().points);
            megabytes = static_cast<double>(::mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        }
    }
    state.counters["MB"] = megabytes;
}
BENCHMARK(BM_LessonHourMemory)
    ->Arg(0)
    ->Arg(1000)
    ->ArgName("checks")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// One step of a lesson of `checks` band checks, from the second minute on.
void BM_LessonStep(benchmark::State& state) {
    const lesson::Lesson lesson = band_lesson(static_cast<std::size_t>(state.range(0)));
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    lesson::LessonRun run(lesson, runner);
    require_ok(runner.give(*parse_command("0:open:P1")), "the pump's start");
    const auto on_step = [&run](std::uint64_t step) { run.after_step(step); };
    runner.advance(300, PlantRunner::Labels::none, on_step);
    for (auto _ : state) {
        if (runner.step() >= kHour) {
            state.PauseTiming();
            runner.backtrack_to(0);
            state.ResumeTiming();
        }
        runner.advance(1, PlantRunner::Labels::none, on_step);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LessonStep)->Arg(0)->Arg(1000)->ArgName("checks");

}  // namespace

BENCHMARK_MAIN();
