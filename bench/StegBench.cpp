// The cost of one plant step of the full circuit.
//
// Beside the chain of components stands the same arithmetic written as one
// straight function over plain doubles, with no classes and no virtual
// calls (StraightCircuit.h): the floor the component design is measured
// against. That the two agree to the bit is checked by the model tests.

#include <benchmark/benchmark.h>

#include "Kretslopp.h"
#include "PlantRunner.h"
#include "Steg.h"
#include "StraightCircuit.h"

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

// A step through the plant runner as morvika-sim takes it: the chain's
// dynamik plus the runner's own work (backflush events, a listener told,
// the schedule looked at), without history or backtrack points. With
// `history`, also the row of the hour's history and the backtrack points,
// as the window's clock steps.
void BM_Runner(benchmark::State& state) {
    NullGraphics yta;
    const bool history = state.range(0) != 0;
    PlantRunner runner(yta, {.keep_history = history, .keep_backtrack = history});
    PlantListener listener;
    runner.add_listener(&listener);
    [[maybe_unused]] const Status started = runner.give({0, Action::open, "P1", 0.0, {}});
    for (auto _ : state) {
        runner.advance(1);
        benchmark::ClobberMemory();
    }
    runner.remove_listener(&listener);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Runner)->Arg(0)->Arg(1)->ArgName("history");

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
