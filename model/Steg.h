// The simulation step: one walk of the chain from its head.
#pragma once

class VVS;

// The step length in seconds for a timer interval in milliseconds:
// interval * 0.001 in double precision (200 ms gives the double 0.2).
inline double steglangd(int interval_ms) {
    return static_cast<double>(interval_ms) * 0.001;
}

// One step: for each component from the head, display() and then
// dynamik(dt), each component finished before the next is begun. Every
// label therefore shows the state at the end of the previous step.
void simuleringssteg(VVS* first, double dt);

// The same step without refreshing any label, for stepping without a window.
// Labels change no state, so the plant evolves exactly as with display().
void dynamiksteg(VVS* first, double dt);
