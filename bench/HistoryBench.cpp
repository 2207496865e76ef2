// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant's history: the cost of keeping a row at every step, its memory
// for an hour of plant time, and its export as CSV.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "model/Kretslopp.h"
#include "model/PlantHistory.h"
#include "model/Steg.h"

namespace {

struct RunningPlant {
    RunningPlant() { k.p1->open(); }
    void step() { dynamiksteg(k.first, steglangd(kTickIntervalMs)); }
    NullGraphics canvas;
    Kretslopp k{canvas};
};

// One step with its history row, as the window's clock takes it.
void BM_StepWithHistory(benchmark::State& state) {
    RunningPlant plant;
    PlantHistory history;
    std::uint64_t step = 0;
    for (auto _ : state) {
        plant.step();
        history.record(++step, csv::read_row(plant.k));
    }
}
BENCHMARK(BM_StepWithHistory);

// The heap an hour of history takes, in megabytes, full of rows.
void BM_HourOfHistoryMemory(benchmark::State& state) {
    RunningPlant plant;
    double megabytes = 0.0;
    for (auto _ : state) {
        const std::size_t before = ::mallinfo2().uordblks;
        auto history = std::make_unique<PlantHistory>();
        for (std::uint64_t step = 0; step < PlantHistory::kHourOfSteps; ++step) {
            plant.step();
            history->record(step, csv::read_row(plant.k));
        }
        megabytes = static_cast<double>(::mallinfo2().uordblks - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(history->size());
    }
    state.counters["MB"] = megabytes;
}
BENCHMARK(BM_HourOfHistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// An hour of history written as CSV.
void BM_HourOfHistoryToCsv(benchmark::State& state) {
    RunningPlant plant;
    PlantHistory history;
    for (std::uint64_t step = 0; step < PlantHistory::kHourOfSteps; ++step) {
        plant.step();
        history.record(step, csv::read_row(plant.k));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.to_csv());
    }
}
BENCHMARK(BM_HourOfHistoryToCsv)->Unit(benchmark::kMillisecond);

}  // namespace
