// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rules shared by the two-port elements (valve, pump, filter, heat
// exchanger): the signed square-root law, the flow bookkeeping and the
// position ramp. The order of every operation is fixed, so that results are
// the same doubles on every build.
#pragma once

#include <cmath>

#include "model/NOD.h"

namespace tvaport {

// Flow through a coefficient k at a pressure difference dp (inlet minus
// outlet): k * sqrt(dp), signed as dp. dp exactly 0 takes the first branch.
inline double rotlag(double k, double dp) {
    if (dp >= 0.0) {
        return k * std::sqrt(dp);
    }
    return -(k * std::sqrt(-dp));
}

// Zeroes a flow strictly between -0.1 and 0.1, posts it to the nodes (the
// inlet loses it, then the outlet gains it) and returns the stored flow.
inline double bokfor(double flode, NOD& in, NOD& ut) {
    if (-0.1 < flode && flode < 0.1) {
        flode = 0.0;
    }
    in.add_flode(-flode);
    ut.add_flode(flode);
    return flode;
}

// Moves `pos` toward `set` by gt * dt, clamped to `set` only when the step
// passes it; a result short of the target stays as computed.
inline double ramp(double pos, double set, double gt, double dt) {
    if (pos < set) {
        pos = gt * dt + pos;
        if (pos > set) {
            pos = set;
        }
    } else if (pos > set) {
        pos = pos - gt * dt;
        if (pos < set) {
            pos = set;
        }
    }
    return pos;
}

}  // namespace tvaport
