/*
 * Builds a constant table that pairs each column name with a plain function reading that value
 * from a circuit. The reader templates take a component's member pointer as their argument, and
 * plant_columns() hands out a view of the table. A caller walks the view in order and passes its
 * circuit to each get, so the table itself holds no plant state.
 */
#include "PlantColumns.h"

#include <array>

#include "Kretslopp.h"

namespace {

using K = Kretsloppsfalt;

template <auto Component>
double tryck(const K& k) {
    return (k.*Component)->get_tryck();
}
template <auto Component>
double vpos(const K& k) {
    return (k.*Component)->get_vpos();
}
template <auto Component>
double flode(const K& k) {
    return (k.*Component)->get_flode();
}
template <auto Component>
double gt(const K& k) {
    return (k.*Component)->get_gt();
}

double p1_speed(const K& k) {
    return k.p1->get_speed();
}
double f1_autorens(const K& k) {
    return k.f1->get_autorens() ? 1.0 : 0.0;
}

// The order here is the column order. An entry too many fails to compile, but one too few leaves a
// last column with an empty name and a null get, so change kPlantColumnCount together with the
// list.
constexpr std::array<PlantColumn, kPlantColumnCount> kColumns = {{
    {"N1.tryck", tryck<&K::n1>, false},   {"N2.tryck", tryck<&K::n2>, false},
    {"N3.tryck", tryck<&K::n3>, false},   {"N4.tryck", tryck<&K::n4>, false},
    {"N5.tryck", tryck<&K::n5>, false},   {"N6.tryck", tryck<&K::n6>, false},
    {"N7.tryck", tryck<&K::n7>, false},   {"N8.tryck", tryck<&K::n8>, false},
    {"V1.vpos", vpos<&K::v1>, false},     {"V1.flode", flode<&K::v1>, false},
    {"V1.gt", gt<&K::v1>, false},         {"V2.vpos", vpos<&K::v2>, false},
    {"V2.flode", flode<&K::v2>, false},   {"V2.gt", gt<&K::v2>, false},
    {"V3.vpos", vpos<&K::v3>, false},     {"V3.flode", flode<&K::v3>, false},
    {"V3.gt", gt<&K::v3>, false},         {"V4.vpos", vpos<&K::v4>, false},
    {"V4.flode", flode<&K::v4>, false},   {"V4.gt", gt<&K::v4>, false},
    {"V5.vpos", vpos<&K::v5>, false},     {"V5.flode", flode<&K::v5>, false},
    {"V5.gt", gt<&K::v5>, false},         {"P1.speed", p1_speed, false},
    {"P1.flode", flode<&K::p1>, false},   {"P1.gt", gt<&K::p1>, false},
    {"VX1.flode", flode<&K::vx1>, false}, {"F1.vpos", vpos<&K::f1>, false},
    {"F1.flode", flode<&K::f1>, false},   {"F1.autorens", f1_autorens, true},
}};

}  // namespace

std::span<const PlantColumn> plant_columns() {
    return kColumns;
}
