// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The full circuit's step written as one straight function over plain
// doubles, with no classes and no virtual calls.
//
// It is the floor the component design is measured against (steg_bench) and
// a second, independent writing of the plant's arithmetic: the numbers are
// spelled out here on purpose rather than taken from the components, so
// that a change to either side shows as the two parting. The model tests
// step it beside the chain of components and require them to agree to the
// bit.
#pragma once

#include <array>
#include <cmath>

namespace straight {

// The circuit as plain data: eight nodes, five valves, pump, heat exchanger
// and filter, with the same parameters and initial state as the layout.
struct StraightCircuit {
    struct Node {
        double pressure;
        bool free;
        double inflow = 0.0, previous_inflow = 0.0, integral = 0.001, gain = 0.05;
    };
    struct Valve {
        double vpos, set, gt = 0.5, flow = 0.0;
        int in, out;
    };
    // N1 .. N8
    std::array<Node, 8> n{{{2.0, false},
                           {0.0, true},
                           {0.0, true},
                           {0.0, true},
                           {0.0, true},
                           {0.0, true},
                           {2.0, false},
                           {1.0, false}}};
    // V1 .. V5
    std::array<Valve, 5> v{{{1.0, 1.0, 0.5, 0.0, 0, 1},
                            {1.0, 1.0, 0.5, 0.0, 3, 4},
                            {1.0, 1.0, 0.5, 0.0, 5, 6},
                            {0.0, 0.0, 0.5, 0.0, 3, 5},
                            {0.0, 0.0, 0.5, 0.0, 4, 7}}};
    double pump_speed = 0.0, pump_set = 0.0, pump_gt = 0.5, pump_flow = 0.0;
    double exchanger_flow = 0.0;
    double filter_vpos = 1.0, filter_flow = 0.0;
    bool filter_backflush = false, filter_warning_shown = false;
};

// The dead band, then the flow posted to the free nodes at both ends.
inline void post(StraightCircuit& k, int in, int out, double& flow) {
    if (-0.1 < flow && flow < 0.1) {
        flow = 0.0;
    }
    if (k.n[in].free) {
        k.n[in].inflow += -flow;
    }
    if (k.n[out].free) {
        k.n[out].inflow += flow;
    }
}

// The signed square-root flow law.
inline double root_law(double c, double dp) {
    return dp >= 0.0 ? c * std::sqrt(dp) : -(c * std::sqrt(-dp));
}

// A position following its command at `gt` full strokes per second.
inline double ramp(double pos, double set, double gt, double dt) {
    if (pos < set) {
        pos = gt * dt + pos;
        if (pos > set)
            pos = set;
    } else if (pos > set) {
        pos = pos - gt * dt;
        if (pos < set)
            pos = set;
    }
    return pos;
}

// One step of `dt` seconds, in the chain's order: F1, VX1, P1, V5 .. V1,
// N8 .. N1.
inline void straight_step(StraightCircuit& k, double dt) {
    // Filter F1 (N5 -> N6) with its backflush on V2, V4, V5.
    k.filter_flow = root_law(10.0 * k.filter_vpos, k.n[4].pressure - k.n[5].pressure);
    post(k, 4, 5, k.filter_flow);
    k.filter_vpos = k.filter_flow >= 0.0 ? k.filter_vpos - k.filter_flow * 0.0001
                                         : k.filter_vpos - k.filter_flow * 0.001;
    if (k.filter_vpos > 1.0) {
        k.filter_vpos = 1.0;
    } else if (k.filter_vpos < 0.0) {
        k.filter_vpos = 0.0;
    }
    if (k.filter_vpos < 0.5) {
        k.filter_warning_shown = !k.filter_warning_shown;
    } else if (k.filter_vpos > 0.5) {
        k.filter_warning_shown = false;
    }
    if (k.filter_vpos < 0.2 && !k.filter_backflush) {
        k.v[3].set = 1.0;
        k.v[4].set = 1.0;
        k.v[1].set = 0.0;
        k.filter_backflush = true;
    } else if (k.filter_vpos > 0.99 && k.filter_backflush) {
        k.v[1].set = 1.0;
        k.v[3].set = 0.0;
        k.v[4].set = 0.0;
        k.filter_backflush = false;
    }
    // Heat exchanger VX1 (N3 -> N4).
    k.exchanger_flow = root_law(10.0, k.n[2].pressure - k.n[3].pressure);
    post(k, 2, 3, k.exchanger_flow);
    // Pump P1 (N2 -> N3).
    k.pump_speed = ramp(k.pump_speed, k.pump_set, k.pump_gt, dt);
    double f = k.n[1].pressure;
    if (f > 1.0)
        f = 1.0;
    const double dp = k.n[1].pressure - k.n[2].pressure;
    k.pump_flow = dp >= 0.0 ? ((10.0 + std::sqrt(dp)) * 5.0) * k.pump_speed * f
                            : ((10.0 - std::sqrt(-dp)) * 5.0) * k.pump_speed * f;
    post(k, 1, 2, k.pump_flow);
    // Valves V5 down to V1.
    for (int i = 4; i >= 0; --i) {
        StraightCircuit::Valve& v = k.v[i];
        v.vpos = ramp(v.vpos, v.set, v.gt, dt);
        v.flow = root_law(10.0 * v.vpos, k.n[v.in].pressure - k.n[v.out].pressure);
        post(k, v.in, v.out, v.flow);
    }
    // Nodes N8 down to N1.
    for (int i = 7; i >= 0; --i) {
        StraightCircuit::Node& n = k.n[i];
        if (n.free) {
            const double s = n.inflow;
            if (std::fabs(s) > 0.1) {
                n.gain =
                    (n.previous_inflow * s < 0.0 && std::fabs(s) > std::fabs(n.previous_inflow))
                        ? n.gain * 0.8
                        : n.gain * 1.05;
                if (std::fabs(s) * n.gain > n.pressure * 0.8)
                    n.gain = (n.pressure * 0.8) / std::fabs(s);
                if (n.gain < 0.0001)
                    n.gain = 0.0001;
            }
            n.integral = (n.gain * s) + n.integral;
            n.pressure = ((n.gain * s) * 0.25) + n.integral;
            if (n.pressure < 0.001)
                n.pressure = 0.001;
        }
        n.previous_inflow = n.inflow;
        n.inflow = 0.0;
    }
}

}  // namespace straight
