// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of one plant step of the full circuit.
//
// Beside the chain of components stands the same arithmetic written as one
// straight function over plain doubles, with no classes and no virtual
// calls (StraightCircuit.h): the floor the component design is measured
// against. That the two agree to the bit is checked by the model tests.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/StraightCircuit.h"
#include "model/Alarm.h"
#include "model/Kretslopp.h"
#include "model/Steg.h"
#include "runner/PlantRunner.h"

namespace {

// A step through the chain of the full circuit with the pump running:
// dynamiksteg (dynamik only) or simuleringssteg (display, then dynamik, on
// a surface that discards the drawing).
template <void (*Steg)(VVS*, double)>
void BM_Kedja(benchmark::State& state) {
    NullGraphics yta;
    Kretslopp krets(yta);
    krets.p1->open();
    for (auto _ : state) {
        Steg(krets.first, 0.2);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Kedja<dynamiksteg>)->Name("BM_KedjansDynamik");
BENCHMARK(BM_Kedja<simuleringssteg>)->Name("BM_HeltStegMedDisplay");

// The same step as the runner takes it without a window: the chain's walk
// written out by component type (Kretslopp::step), one function with every
// component's step inlined; to be set beside the straight step below.
void BM_KretsloppStep(benchmark::State& state) {
    NullGraphics yta;
    Kretslopp krets(yta);
    krets.p1->open();
    for (auto _ : state) {
        krets.step(0.2);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KretsloppStep);

// A step through the plant runner as morvika-sim takes it: the chain's
// dynamik plus the runner's own work (backflush events, a listener told,
// the schedule looked at), without history or backtrack points. With
// `history`, also the row of the hour's history and the backtrack points,
// as the window's clock steps; or with malfunctions active.
void BM_Runner(benchmark::State& state) {
    NullGraphics yta;
    const bool history = state.range(0) == 1;
    PlantRunner runner(yta, {.keep_history = history, .keep_backtrack = history});
    PlantListener listener;
    runner.add_listener(&listener);
    require_ok(runner.give({0, Action::open, "P1", 0.0, {}}), "the pump's start");
    if (state.range(0) == 2) {
        // A malfunction in every kind of element the step computes: a leaking
        // and a slow valve, a worn pump, a fast-fouling filter, a fouled heat
        // exchanger and an instrument fault.
        for (const char* fault :
             {"0:fail:V1:leak:0.3", "0:fail:V3:slow:2", "0:fail:P1:worn:0.9", "0:fail:F1:fouling:2",
              "0:fail:VX1:fouling:0.9", "0:fail:N3.tryck:bias:1"}) {
            require_ok(runner.give(*parse_command(fault)), fault);
        }
    }
    for (auto _ : state) {
        runner.advance(1);
        benchmark::ClobberMemory();
    }
    runner.remove_listener(&listener);
    state.SetItemsProcessed(state.iterations());
}
// 0: as morvika-sim steps; 1: with the window's history and backtrack
// points; 2: as 0, with malfunctions active.
BENCHMARK(BM_Runner)->Arg(0)->Arg(1)->Arg(2)->ArgName("mode");

// The cost of the alarms: the runner's step as morvika-sim takes it
// (`window` 0) or as the window's clock does, with the hour's history and
// the backtrack points (`window` 1), each with the default alarms (`alarms`
// 1) and without (0), over the same stretch of
// plant: from step 400 of a run with the pump started, 1000 steps through
// the filter's first backflush (F1-DIRTY is raised and cleared on the way).
// Each iteration restores the state of step 400, untimed, and takes the
// 1000 steps; the figure is per step.
void BM_RunnerStep(benchmark::State& state) {
    constexpr std::uint64_t kFrom = 400;
    constexpr std::uint64_t kSteps = 1000;
    NullGraphics yta;
    const bool window = state.range(1) == 1;
    PlantRunner runner(yta, {.keep_history = window, .keep_backtrack = window});
    if (state.range(0) == 1) {
        require_ok(runner.set_alarms(default_alarms()), "the default alarms");
    }
    PlantListener listener;
    runner.add_listener(&listener);
    require_ok(runner.give({0, Action::open, "P1", 0.0, {}}), "the pump's start");
    runner.advance(kFrom);
    const snapshot::PlantState from = runner.capture();
    std::uint64_t backflushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        runner.restore(from);
        const std::uint64_t before = runner.circuit().f1->backflush_count();
        state.ResumeTiming();
        runner.advance(kSteps);
        benchmark::ClobberMemory();
        backflushes = runner.circuit().f1->backflush_count() - before;
    }
    runner.remove_listener(&listener);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSteps));
    // Backflush commands given in the stretch: the same with and without alarms.
    state.counters["backflush"] = static_cast<double>(backflushes);
}
BENCHMARK(BM_RunnerStep)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"alarms", "window"})
    ->Unit(benchmark::kMicrosecond);

// The default alarms' evaluation alone, once per iteration, on the plant as
// it stands at step `from` of a run with the pump started (not stepped
// further): at step 400 every alarm is at rest and none holds, the common
// case; at step 600 F1-DIRTY is raised and is looked at in full each time.
void BM_AlarmEvaluate(benchmark::State& state) {
    NullGraphics yta;
    PlantRunner runner(yta, {});
    require_ok(runner.give({0, Action::open, "P1", 0.0, {}}), "the pump's start");
    const auto from = static_cast<std::uint64_t>(state.range(0));
    runner.advance(from);
    AlarmSet alarms;
    require_ok(alarms.set_definitions(default_alarms(), runner.circuit()), "the default alarms");
    std::vector<AlarmChange> changes;
    alarms.evaluate(from, changes);  // raises what holds without an on-delay
    std::uint64_t step = from;
    for (auto _ : state) {
        changes.clear();
        alarms.evaluate(++step, changes);
        benchmark::DoNotOptimize(changes.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AlarmEvaluate)->Arg(400)->Arg(600)->ArgName("from");

// The straight step with the pump running.
void BM_StraightStep(benchmark::State& state) {
    straight::StraightCircuit circuit;
    circuit.pump_set = 1.0;
    for (auto _ : state) {
        straight::straight_step(circuit, 0.2);
        benchmark::DoNotOptimize(circuit);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StraightStep);

}  // namespace
