// The circuit layout: sixteen components with their names, positions,
// parameters and connections, built once in a fixed order.
//
// Main line N1, V1, N2, P1, N3, VX1, N4, V2, N5, F1, N6, V3, N7; bypass V4
// from N4 to N6; flush line V5 from N5 to N8. N1 and N7 are fixed at 2.0, N8
// at 1.0; the free nodes start at 0.0. V1 to V3 start open, V4 and V5
// closed, the pump stopped.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "FILTER.h"
#include "NOD.h"
#include "PUMP.h"
#include "VENTIL.h"
#include "VVXL.h"

// Owns the components of a layout; the chain links stay plain pointers.
using Komponentagare = std::vector<std::unique_ptr<VVS>>;

namespace kretslopp_detalj {

template <class T, class... Args>
T* skapa(Komponentagare& agare, Args&&... args) {
    auto komponent = std::make_unique<T>(std::forward<Args>(args)...);
    T* pekare = komponent.get();
    agare.push_back(std::move(komponent));
    return pekare;
}

}  // namespace kretslopp_detalj

// Builds the layout into the fields of `h`: sets h.first to null, then
// builds N1 to N8, V1 to V5, P1, VX1 and F1 in this order, each linked in
// front of h.first and stored in its field (h.n1 ... h.f1). The components
// are owned by `agare` and draw on `Canvas`, which must outlive them. A walk
// from the head afterwards visits F1, VX1, P1, V5 ... V1, N8 ... N1.
template <class Holder>
void bygg_kretslopp(Holder& h, Graphics& Canvas, Komponentagare& agare) {
    using kretslopp_detalj::skapa;
    h.first = nullptr;
    h.n1 = skapa<NOD>(agare, h.first, Canvas, 2.0, false, "N1", 50, 450);
    h.n2 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, "N2", 325, 450);
    h.n3 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, "N3", 600, 450);
    h.n4 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, "N4", 600, 300);
    h.n5 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, "N5", 400, 200);
    h.n6 = skapa<NOD>(agare, h.first, Canvas, 0.0, true, "N6", 225, 200);
    h.n7 = skapa<NOD>(agare, h.first, Canvas, 2.0, false, "N7", 50, 200);
    h.n8 = skapa<NOD>(agare, h.first, Canvas, 1.0, false, "N8", 650, 100);
    h.v1 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 1.0, "V1", 190, 450, h.n1, h.n2);
    h.v2 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 1.0, "V2", 500, 200, h.n4, h.n5);
    h.v3 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 1.0, "V3", 150, 200, h.n6, h.n7);
    h.v4 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 0.0, "V4", 400, 300, h.n4, h.n6);
    h.v5 = skapa<VENTIL>(agare, h.first, Canvas, 10.0, 0.0, "V5", 550, 100, h.n5, h.n8);
    h.p1 = skapa<PUMP>(agare, h.first, Canvas, 0.0, "P1", 465, 450, h.n2, h.n3);
    h.vx1 = skapa<VVXL>(agare, h.first, Canvas, 10.0, "VX1", 600, 375, h.n3, h.n4);
    h.f1 =
        skapa<FILTER>(agare, h.first, Canvas, 10.0, "F1", 325, 200, h.n5, h.n6, h.v2, h.v4, h.v5);
}

// A complete circuit that owns its components: for stepping the plant
// without a window. Not copyable or movable, since the components point at
// each other.
class Kretslopp {
  public:
    explicit Kretslopp(Graphics& Canvas) { bygg_kretslopp(*this, Canvas, agare_); }
    Kretslopp(const Kretslopp&) = delete;
    Kretslopp& operator=(const Kretslopp&) = delete;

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

  private:
    Komponentagare agare_;
};
