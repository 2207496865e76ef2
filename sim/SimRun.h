// The run of the headless simulator: the circuit layout stepped without a
// window, its state printed as CSV.
#pragma once

#include <cstdio>

#include "SimOptions.h"

namespace simulator {

// Builds the circuit layout on a surface that discards everything and runs
// options.steps steps of the window's timer interval (dt = 0.2 s), exactly
// the chain walk of the window without the labels. Writes the header (step,
// N1.tryck to N8.tryck, Vi.vpos,Vi.flode,Vi.gt for V1 to V5, P1.speed,
// P1.flode, P1.gt, VX1.flode, F1.vpos, F1.flode, F1.autorens), the
// row of step 0, a row after every options.every-th step and a row after the
// last step if that was not printed already. A row shows the state at the end
// of its step; the commands of that step are given after the row is written,
// in the order written (commands beyond the last step are never given).
// Numbers are written with 17 significant digits in the C format %.17g, so
// each reads back as the same double; F1.autorens as 0 or 1.
//
// Commands write to the event log `tslog`, which the caller opens or leaves
// failed. Output is buffered in large blocks and flushed at the end. Returns
// 0 if every write to `out` succeeded, otherwise the system's error number
// (errno) of the first that failed.
[[nodiscard]] int run(const Options& options, std::FILE* out);

}  // namespace simulator
