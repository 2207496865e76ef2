// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The circuit layout: sixteen components with their names, positions,
// parameters and connections, built once in a fixed order.
//
// Main line N1, V1, N2, P1, N3, VX1, N4, V2, N5, F1, N6, V3, N7; bypass V4
// from N4 to N6; flush line V5 from N5 to N8. N1 and N7 are fixed at 2.0, N8
// at 1.0; the free nodes start at 0.0. V1 to V3 start open, V4 and V5
// closed, the pump stopped.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "model/ComponentNames.h"
#include "model/FILTER.h"
#include "model/LabelBoard.h"
#include "model/NOD.h"
#include "model/PUMP.h"
#include "model/VENTIL.h"
#include "model/VVXL.h"

// Owns the components of a layout; the chain links stay plain pointers.
using Komponentagare = std::vector<std::unique_ptr<VVS>>;

// What the layout fills in for whoever holds the plant: the chain head and
// one non-owning reference per component, named after the component.
struct Kretsloppsfalt {
    VVS* first = nullptr;
    NOD* n1 = nullptr;
    NOD* n2 = nullptr;
    NOD* n3 = nullptr;
    NOD* n4 = nullptr;
    NOD* n5 = nullptr;
    NOD* n6 = nullptr;
    NOD* n7 = nullptr;
    NOD* n8 = nullptr;
    VENTIL* v1 = nullptr;
    VENTIL* v2 = nullptr;
    VENTIL* v3 = nullptr;
    VENTIL* v4 = nullptr;
    VENTIL* v5 = nullptr;
    PUMP* p1 = nullptr;
    VVXL* vx1 = nullptr;
    FILTER* f1 = nullptr;

    // The nodes and the valves in the order of their names, kNodeNames and
    // kValveNames.
    std::array<NOD*, 8> nodes() const { return {n1, n2, n3, n4, n5, n6, n7, n8}; }
    std::array<VENTIL*, 5> valves() const { return {v1, v2, v3, v4, v5}; }
};

// Builds the layout into `h`: sets h.first to null, then builds N1 to N8,
// V1 to V5, P1, VX1 and F1 in this order, with the names of
// ComponentNames.h, each linked in front of h.first and stored in its
// field. The components are owned by `agare` and draw on `Canvas`, which
// must outlive them. A walk from the head afterwards visits F1, VX1, P1,
// V5 ... V1, N8 ... N1.
void bygg_kretslopp(Kretsloppsfalt& h, Graphics& Canvas, Komponentagare& agare);

// A complete circuit that owns its components: for stepping the plant
// without a window. Not copyable or movable, since the components point at
// each other.
class Kretslopp : public Kretsloppsfalt {
  public:
    // The components' labels share one board.
    explicit Kretslopp(Graphics& Canvas) {
        bygg_kretslopp(*this, Canvas, agare_);
        for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
            k->set_label_board(&labels_);
        }
    }
    Kretslopp(const Kretslopp&) = delete;
    Kretslopp& operator=(const Kretslopp&) = delete;

    // One step without labels, exactly dynamiksteg(first, dt): the chain's
    // walk in the order bygg_kretslopp leaves it (F1, VX1, P1, V5 ... V1,
    // N8 ... N1), each component's step called by its type rather than
    // through the chain, so that the whole step compiles into one function
    // with no virtual call and the compiler sees every value it moves. The
    // fields must point at the components as bygg_kretslopp set them.
    void step(double dt);

  private:
    LabelBoard labels_;  // before the components, which hold it
    Komponentagare agare_;
};
