// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the tests read and set of a component beyond its interface: the
// state fields a step leaves, read straight from the component. The plant
// reads them through the table of plant values (PlantValues.h), which needs
// a whole circuit; these serve a component on its own, and a reference that
// must not share the table with what it checks. A friend of each component
// class.
#pragma once

#include "model/FILTER.h"
#include "model/NOD.h"
#include "model/PUMP.h"
#include "model/VENTIL.h"
#include "model/VVXL.h"

struct ComponentTestAccess {
    // A node's net inflow posted so far in this step and that of the last
    // step, and the solver's integral part and gain.
    static double summaflode(const NOD& n) { return n.summaflode; }
    static double gammalt_summaflode(const NOD& n) { return n.gammalt_summaflode; }
    static double i_fak(const NOD& n) { return n.i_fak; }
    static double k_tal(const NOD& n) { return n.k_tal; }
    // Sets a node's pressure and solver state as a previous step could have
    // left them.
    static void satt_tillstand(NOD& n, double tryck, double k_tal, double i_fak,
                               double gammalt_summaflode) {
        n.tryck = tryck;
        n.k_tal = k_tal;
        n.i_fak = i_fak;
        n.gammalt_summaflode = gammalt_summaflode;
    }

    // A valve's opening, its command and its flow.
    static double vpos(const VENTIL& v) { return v.vpos; }
    static double set_vpos(const VENTIL& v) { return v.set_vpos; }
    static double flode(const VENTIL& v) { return v.flode; }

    // The pump's speed, its command and its flow.
    static double speed(const PUMP& p) { return p.speed; }
    static double set_speed(const PUMP& p) { return p.set_speed; }
    static double flode(const PUMP& p) { return p.flode; }

    // The heat exchanger's flow.
    static double flode(const VVXL& x) { return x.flode; }

    // The filter's cleanliness, its flow, whether the backflush runs and
    // whether the warning is shown.
    static double vpos(const FILTER& f) { return f.vpos; }
    static double flode(const FILTER& f) { return f.flode; }
    static bool autorens(const FILTER& f) { return f.autorens; }
    static bool bytt(const FILTER& f) { return f.bytt; }
    // Sets the cleanliness and the two flags as a previous step could have
    // left them.
    static void satt_tillstand(FILTER& f, double vpos, bool autorens, bool bytt) {
        f.vpos = vpos;
        f.autorens = autorens;
        f.bytt = bytt;
    }
};
