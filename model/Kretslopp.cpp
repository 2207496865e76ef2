// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Kretslopp.h"

#include <utility>

namespace {

// Builds one component, hands it to `agare` and returns it.
template <class T, class... Args>
T* skapa(Komponentagare& agare, Args&&... args) {
    // The plain pointer is taken before the move. It stays good while the vector grows, since only
    // the unique_ptr moves and the component keeps its address.
    auto komponent = std::make_unique<T>(std::forward<Args>(args)...);
    T* pekare = komponent.get();
    agare.push_back(std::move(komponent));
    return pekare;
}

}  // namespace

void bygg_kretslopp(Kretsloppsfalt& h, Graphics& Canvas, Komponentagare& agare) {
    // Each constructor links its component through this reference, so the null set here becomes
    // the end of the chain.
    h.first = nullptr;
    // The nodes come first because the later constructors take pointers to them. The flag is false
    // for a node held at its number, true for a free one that starts there.
    h.n1 = skapa<NOD>(agare, h.first, Canvas, 2.0, false, kNodeNames[0].data(), 50, 450);
    h.n2 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, kNodeNames[1].data(), 325, 450);
    h.n3 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, kNodeNames[2].data(), 600, 450);
    h.n4 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, kNodeNames[3].data(), 600, 300);
    h.n5 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, kNodeNames[4].data(), 400, 200);
    h.n6 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, kNodeNames[5].data(), 225, 200);
    h.n7 = skapa<NOD>(agare, h.first, Canvas, 2.0, false, kNodeNames[6].data(), 50, 200);
    h.n8 = skapa<NOD>(agare, h.first, Canvas, 1.0, false, kNodeNames[7].data(), 650, 100);
    // The second number is the opening at the start: 1.0 for V1 to V3, 0.0 for V4 and V5.
    h.v1 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 1.0, kValveNames[0].data(), 190, 450, h.n1,
                         h.n2);
    h.v2 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 1.0, kValveNames[1].data(), 500, 200, h.n4,
                         h.n5);
    h.v3 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 1.0, kValveNames[2].data(), 150, 200, h.n6,
                         h.n7);
    h.v4 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 0.0, kValveNames[3].data(), 400, 300, h.n4,
                         h.n6);
    h.v5 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 0.0, kValveNames[4].data(), 550, 100, h.n5,
                         h.n8);
    h.p1 = skapa<PUMP>(agare, h.first, Canvas, 0.0, kPumpName.data(), 465, 450, h.n2, h.n3);
    h.vx1 =
        skapa<VVXL>(agare, h.first, Canvas, 10.0, kHeatExchangerName.data(), 600, 375, h.n3, h.n4);
    // F1 comes last, since it needs V2, V4 and V5 to exist.
    h.f1 = skapa<FILTER>(agare, h.first, Canvas, 10.0, kFilterName.data(), 325, 200, h.n5, h.n6,
                         h.v2, h.v4, h.v5);
}

// Flattened: every call the walk makes is compiled into it, the filter's
// step too, which is too large for the compiler to inline by itself.
[[gnu::flatten]] void Kretslopp::step(double dt) {
    // The filter steps before the valves, so a backflush command it gives reaches V5, V4 and V2
    // before their own step in the same walk.
    f1->step();
    vx1->step();
    p1->step(dt);
    v5->step(dt);
    v4->step(dt);
    v3->step(dt);
    v2->step(dt);
    v1->step(dt);
    // The nodes step last, after the components that lie between them.
    n8->step();
    n7->step();
    n6->step();
    n5->step();
    n4->step();
    n3->step();
    n2->step();
    n1->step();
}
