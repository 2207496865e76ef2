// The cost of one plant step of the full circuit.
//
// Beside the chain of components stands the same arithmetic written as one
// straight function over plain doubles, with no classes and no virtual
// calls: the floor the component design is measured against. Before
// measuring, both are stepped side by side and must agree to the bit.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Kretslopp.h"
#include "PlantRunner.h"
#include "Steg.h"

namespace {

// The circuit as plain data: eight nodes, five valves, pump, heat exchanger
// and filter, with the same parameters and initial state as the layout.
struct RakKrets {
    struct Nod {
        double tryck;
        bool fri;
        double summa = 0.0, forra = 0.0, i_fak = 0.001, k_tal = 0.05;
    };
    struct Ventil {
        double vpos, set, gt = 0.5, flode = 0.0;
        int in, ut;
    };
    std::array<Nod, 8> n{{{2.0, false},
                          {0.0, true},
                          {0.0, true},
                          {0.0, true},
                          {0.0, true},
                          {0.0, true},
                          {2.0, false},
                          {1.0, false}}};
    // V1 .. V5
    std::array<Ventil, 5> v{{{1.0, 1.0, 0.5, 0.0, 0, 1},
                             {1.0, 1.0, 0.5, 0.0, 3, 4},
                             {1.0, 1.0, 0.5, 0.0, 5, 6},
                             {0.0, 0.0, 0.5, 0.0, 3, 5},
                             {0.0, 0.0, 0.5, 0.0, 4, 7}}};
    double p_speed = 0.0, p_set = 0.0, p_gt = 0.5, p_flode = 0.0;
    double vx_flode = 0.0;
    double f_vpos = 1.0, f_flode = 0.0;
    bool f_autorens = false, f_bytt = false;
};

inline void post(RakKrets& k, int in, int ut, double& flode) {
    if (-0.1 < flode && flode < 0.1) {
        flode = 0.0;
    }
    if (k.n[in].fri) {
        k.n[in].summa += -flode;
    }
    if (k.n[ut].fri) {
        k.n[ut].summa += flode;
    }
}

inline double rot(double c, double dp) {
    return dp >= 0.0 ? c * std::sqrt(dp) : -(c * std::sqrt(-dp));
}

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

void rakt_steg(RakKrets& k, double dt) {
    // Filter F1 (N5 -> N6) with its backflush on V2, V4, V5.
    k.f_flode = rot(10.0 * k.f_vpos, k.n[4].tryck - k.n[5].tryck);
    post(k, 4, 5, k.f_flode);
    k.f_vpos = k.f_flode >= 0.0 ? k.f_vpos - k.f_flode * 0.0001 : k.f_vpos - k.f_flode * 0.001;
    if (k.f_vpos > 1.0) {
        k.f_vpos = 1.0;
    } else if (k.f_vpos < 0.0) {
        k.f_vpos = 0.0;
    }
    if (k.f_vpos < 0.5) {
        k.f_bytt = !k.f_bytt;
    } else if (k.f_vpos > 0.5) {
        k.f_bytt = false;
    }
    if (k.f_vpos < 0.2 && !k.f_autorens) {
        k.v[3].set = 1.0;
        k.v[4].set = 1.0;
        k.v[1].set = 0.0;
        k.f_autorens = true;
    } else if (k.f_vpos > 0.99 && k.f_autorens) {
        k.v[1].set = 1.0;
        k.v[3].set = 0.0;
        k.v[4].set = 0.0;
        k.f_autorens = false;
    }
    // Heat exchanger VX1 (N3 -> N4).
    k.vx_flode = rot(10.0, k.n[2].tryck - k.n[3].tryck);
    post(k, 2, 3, k.vx_flode);
    // Pump P1 (N2 -> N3).
    k.p_speed = ramp(k.p_speed, k.p_set, k.p_gt, dt);
    double f = k.n[1].tryck;
    if (f > 1.0)
        f = 1.0;
    const double dp = k.n[1].tryck - k.n[2].tryck;
    k.p_flode = dp >= 0.0 ? ((10.0 + std::sqrt(dp)) * 5.0) * k.p_speed * f
                          : ((10.0 - std::sqrt(-dp)) * 5.0) * k.p_speed * f;
    post(k, 1, 2, k.p_flode);
    // Valves V5 down to V1.
    for (int i = 4; i >= 0; --i) {
        RakKrets::Ventil& v = k.v[i];
        v.vpos = ramp(v.vpos, v.set, v.gt, dt);
        v.flode = rot(10.0 * v.vpos, k.n[v.in].tryck - k.n[v.ut].tryck);
        post(k, v.in, v.ut, v.flode);
    }
    // Nodes N8 down to N1.
    for (int i = 7; i >= 0; --i) {
        RakKrets::Nod& n = k.n[i];
        if (n.fri) {
            const double s = n.summa;
            if (std::fabs(s) > 0.1) {
                n.k_tal = (n.forra * s < 0.0 && std::fabs(s) > std::fabs(n.forra)) ? n.k_tal * 0.8
                                                                                   : n.k_tal * 1.05;
                if (std::fabs(s) * n.k_tal > n.tryck * 0.8)
                    n.k_tal = (n.tryck * 0.8) / std::fabs(s);
                if (n.k_tal < 0.0001)
                    n.k_tal = 0.0001;
            }
            n.i_fak = (n.k_tal * s) + n.i_fak;
            n.tryck = ((n.k_tal * s) * 0.25) + n.i_fak;
            if (n.tryck < 0.001)
                n.tryck = 0.001;
        }
        n.forra = n.summa;
        n.summa = 0.0;
    }
}

// Steps both forms side by side through two backflush cycles and stops the
// program if they part.
void kontrollera_lika() {
    NullGraphics yta;
    Kretslopp krets(yta);
    RakKrets rak;
    krets.p1->open();
    rak.p_set = 1.0;
    for (int i = 0; i < 2000; ++i) {
        dynamiksteg(krets.first, 0.2);
        rakt_steg(rak, 0.2);
        const NOD* noder[] = {krets.n1, krets.n2, krets.n3, krets.n4,
                              krets.n5, krets.n6, krets.n7, krets.n8};
        for (int n = 0; n < 8; ++n) {
            if (noder[n]->get_tryck() != rak.n[n].tryck) {
                std::fprintf(stderr, "straight step parts from the chain at step %d\n", i);
                std::abort();
            }
        }
        if (krets.f1->get_vpos() != rak.f_vpos) {
            std::fprintf(stderr, "straight filter parts from the chain at step %d\n", i);
            std::abort();
        }
    }
}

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
    [[maybe_unused]] const Status started = runner.give({0, Action::open, "P1", 0.0});
    for (auto _ : state) {
        runner.advance(1);
        benchmark::ClobberMemory();
    }
    runner.remove_listener(&listener);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Runner)->Arg(0)->Arg(1)->ArgName("history");

void BM_RaktSteg(benchmark::State& state) {
    kontrollera_lika();
    RakKrets rak;
    rak.p_set = 1.0;
    for (auto _ : state) {
        rakt_steg(rak, 0.2);
        benchmark::DoNotOptimize(rak);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaktSteg);

}  // namespace
