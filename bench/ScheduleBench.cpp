// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Scheduling many commands on the plant runner, as a long solution file
// does: in the order of their steps and in the reverse order, and the cost
// of a step when the schedule is long.

#include <benchmark/benchmark.h>

#include <vector>

#include "display/Graphics.h"
#include "runner/PlantRunner.h"

namespace {

// `count` commands opening and closing V4, one a step from step 1 on.
std::vector<Command> commands(std::size_t count) {
    std::vector<Command> list;
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back({i + 1, i % 2 == 0 ? Action::open : Action::close, "V4", 0.0, {}});
    }
    return list;
}

// Schedules `count` commands on a fresh runner, last step first when
// `descending`.
void schedule_all(benchmark::State& state, bool descending) {
    const std::vector<Command> list = commands(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        {
            NullGraphics canvas;
            PlantRunner runner(canvas, {.keep_history = false, .keep_backtrack = false});
            state.ResumeTiming();
            for (std::size_t i = 0; i < list.size(); ++i) {
                const Command& command = descending ? list[list.size() - 1 - i] : list[i];
                require_ok(runner.schedule(command), "a scheduled command");
            }
            benchmark::DoNotOptimize(runner.pending().size());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_ScheduleAscending(benchmark::State& state) {
    schedule_all(state, false);
}
BENCHMARK(BM_ScheduleAscending)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScheduleDescending(benchmark::State& state) {
    schedule_all(state, true);
}
BENCHMARK(BM_ScheduleDescending)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A step without any command due, with 10^5 commands scheduled far ahead:
// the schedule costs the hot path one comparison.
void BM_StepWithLongSchedule(benchmark::State& state) {
    NullGraphics canvas;
    PlantRunner runner(canvas, {.keep_history = false, .keep_backtrack = false});
    require_ok(runner.give({0, Action::open, "P1", 0.0, {}}), "the pump's start");
    for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(state.range(0)); ++i) {
        require_ok(runner.schedule({1'000'000'000 + i, Action::open, "V4", 0.0, {}}),
                   "a command far ahead");
    }
    for (auto _ : state) {
        runner.advance(1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepWithLongSchedule)->Arg(0)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
