// The run of the headless simulator: the circuit layout stepped without a
// window, its state printed as CSV.
#pragma once

#include <cstdio>

#include "SimOptions.h"
#include "Snapshot.h"

namespace simulator {

// Builds the circuit layout on a surface that discards everything, puts the
// state `start` into it (none: the plant as built, at step 0) and runs
// options.steps steps of the window's timer interval (dt = 0.2 s), exactly
// the chain walk of the window without the labels. Steps are counted from
// the plant's start, so a run from a snapshot at step 1000 goes on with step
// 1001. Writes the header (step and the plant's columns, see PlantColumns.h),
// the row of the first step, a row after every step that is a multiple of
// options.every and a row after the last step if that was not printed
// already. A row shows the state at the end of its step; the commands of
// that step are given after the row is written, in the order written
// (commands beyond the last step are never given; commands before the first
// step are the caller's to refuse). Numbers are written with 17 significant
// digits in the C format %.17g, so each reads back as the same double;
// F1.autorens as 0 or 1.
//
// If `end` is not null it receives the state after the last step and its
// commands. Commands write to the event log `tslog`, which the caller opens
// or leaves failed. Output is buffered in large blocks and flushed at the
// end. Returns 0 if every write to `out` succeeded, otherwise the system's
// error number (errno) of the first that failed.
[[nodiscard]] int run(const Options& options, std::FILE* out,
                      const snapshot::PlantState* start = nullptr,
                      snapshot::PlantState* end = nullptr);

}  // namespace simulator
