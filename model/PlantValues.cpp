// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/PlantValues.h"

#include <array>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "model/Kretslopp.h"

namespace {

// The ranges of the node solver's fields and of the flows, within which the
// plant stays finite. They follow from the solver (NOD::dynamik) and the
// square-root law of the two-ports:
// - Pressure: the pump lifts at most b^2 = 100 above its inlet and the
//   fixed nodes hold 2.0 at most, so a running plant stays near 100 (about
//   104 at the most, with the solver's overshoot); 1000 leaves ten times
//   that. The integral part i_fak is the pressure less a quarter of the
//   last correction, so it shares the range, either sign.
// - Gain: wherever the net inflow |s| exceeds 0.1 the solver caps
//   k_tal * |s| at 0.8 * tryck, so k_tal < 8 * tryck; a gain above
//   8 * 1000 is one the solver never leaves behind. Each correction k_tal *
//   s is then at most 0.8 * tryck (or 0.1 * k_tal while |s| <= 0.1), and a
//   new pressure at most about twice the old bound, so no step overflows
//   and the next ones pull it back: a gain of 1e308 with |s| <= 0.1 was what
//   made an integral part near the largest double overflow.
// - Flow: a valve or the filter passes at most 10 * sqrt(dp) (about 320 at
//   dp 1000), the pump a * (b + sqrt(dp)) (about 210), and a node joins at
//   most three of them, so a net inflow or a flow stays below 1000. The
//   flows a step leaves are only shown; the next step computes them anew.
constexpr double kMaxPressure = 1000.0;
constexpr double kMaxGain = 8.0 * kMaxPressure;
constexpr double kMaxFlow = 1000.0;
constexpr double kHigh = kMaxFlow;
constexpr double kLow = -kMaxFlow;

}  // namespace

// The one place that knows every component's state fields: a friend of each
// component class, so that the fields stay private everywhere else.
struct PlantValueAccess {
    using K = Kretsloppsfalt;
    using G = ValueGroup;

    template <auto Component, auto Member>
    static double get(const K& circuit) {
        return static_cast<double>((circuit.*Component)->*Member);
    }

    template <auto Component, auto Member>
    static void set(K& circuit, double value) {
        auto& member = (circuit.*Component)->*Member;
        member = static_cast<std::remove_reference_t<decltype(member)>>(value);
    }

    template <auto Component, auto Member>
    static const void* address(const K& circuit) {
        return &((circuit.*Component)->*Member);
    }

    using Settled = bool (*)(const K& circuit);

    // A value only an act on the plant changes: a command, a travel
    // constant.
    static bool commanded(const K&) { return true; }

    // A sound valve at its command stays there (the ramp leaves a position
    // at its target as it is); one with a malfunction is left to its steps.
    template <VENTIL* K::*V>
    static bool valve_at_rest(const K& circuit) {
        const VENTIL& v = *(circuit.*V);
        return !v.faulty_ && v.vpos == v.set_vpos;
    }

    // ... and closed, it passes no flow: every step works out a flow of 0
    // from the opening 0 (the bookkeeping zeroes the sign of -0), as the
    // last one did.
    template <VENTIL* K::*V>
    static bool valve_shut(const K& circuit) {
        const VENTIL& v = *(circuit.*V);
        return valve_at_rest<V>(circuit) && v.vpos == 0.0;
    }

    template <auto Component, auto Member>
    static constexpr PlantValue number(std::string_view name, G group, int column, int label,
                                       double min, double max, Settled settled = nullptr) {
        static_assert(
            std::is_same_v<
                std::remove_reference_t<decltype(std::declval<K&>().*Component->*Member)>, double>,
            "a number of the table is a double");
        return {name,
                group,
                column,
                label,
                get<Component, Member>,
                set<Component, Member>,
                address<Component, Member>,
                min,
                max,
                false,
                settled};
    }

    template <auto Component, auto Member>
    static constexpr PlantValue flag(std::string_view name, int column) {
        static_assert(
            std::is_same_v<
                std::remove_reference_t<decltype(std::declval<K&>().*Component->*Member)>, bool>,
            "a flag of the table is a bool");
        return {name,
                G::internal,
                column,
                kNoLabel,
                get<Component, Member>,
                set<Component, Member>,
                address<Component, Member>,
                0.0,
                1.0,
                true,
                nullptr};
    }

    // The four values of a node: its pressure and the solver's state.
    template <NOD* K::*N>
    static constexpr std::array<PlantValue, 4> node(std::string_view tryck,
                                                    std::string_view gammalt,
                                                    std::string_view i_fak, std::string_view k_tal,
                                                    int column) {
        return {{
            number<N, &NOD::tryck>(tryck, G::pressure, column, 0, 0.0, kMaxPressure),
            number<N, &NOD::gammalt_summaflode>(gammalt, G::internal, kNoColumn, kNoLabel,
                                                -kMaxFlow, kMaxFlow),
            number<N, &NOD::i_fak>(i_fak, G::internal, kNoColumn, kNoLabel, -kMaxPressure,
                                   kMaxPressure),
            number<N, &NOD::k_tal>(k_tal, G::internal, kNoColumn, kNoLabel, 0.0001, kMaxGain),
        }};
    }

    // The four values of a valve: opening, command, travel-time constant and
    // flow; `column` is that of its opening, the flow and the constant follow.
    template <VENTIL* K::*V>
    static constexpr std::array<PlantValue, 4> valve(std::string_view vpos,
                                                     std::string_view set_vpos, std::string_view gt,
                                                     std::string_view flode, int column) {
        return {{
            number<V, &VENTIL::vpos>(vpos, G::position, column, 0, 0.0, 1.0, valve_at_rest<V>),
            number<V, &VENTIL::set_vpos>(set_vpos, G::internal, kNoColumn, kNoLabel, 0.0, 1.0,
                                         commanded),
            number<V, &VENTIL::gt>(gt, G::internal, column + 2, 2, 0.1, 1.0, commanded),
            number<V, &VENTIL::flode>(flode, G::flow, column + 1, 1, kLow, kHigh, valve_shut<V>),
        }};
    }

    static const std::array<PlantValue, kValueCount>& table();
};

namespace {

using A = PlantValueAccess;
using K = Kretsloppsfalt;
using G = ValueGroup;

template <std::size_t... Sizes>
constexpr std::array<PlantValue, (Sizes + ...)> join(
    const std::array<PlantValue, Sizes>&... parts) {
    std::array<PlantValue, (Sizes + ...)> all{};
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(i)),
      i += Sizes),
     ...);
    return all;
}

}  // namespace

const std::array<PlantValue, kValueCount>& PlantValueAccess::table() {
    // Snapshot order; the CSV columns are numbered as the CSV has them.
    static constexpr std::array<PlantValue, kValueCount> kTable =
        join(node<&K::n1>("N1.tryck", "N1.gammalt_summaflode", "N1.i_fak", "N1.k_tal", 0),
             node<&K::n2>("N2.tryck", "N2.gammalt_summaflode", "N2.i_fak", "N2.k_tal", 1),
             node<&K::n3>("N3.tryck", "N3.gammalt_summaflode", "N3.i_fak", "N3.k_tal", 2),
             node<&K::n4>("N4.tryck", "N4.gammalt_summaflode", "N4.i_fak", "N4.k_tal", 3),
             node<&K::n5>("N5.tryck", "N5.gammalt_summaflode", "N5.i_fak", "N5.k_tal", 4),
             node<&K::n6>("N6.tryck", "N6.gammalt_summaflode", "N6.i_fak", "N6.k_tal", 5),
             node<&K::n7>("N7.tryck", "N7.gammalt_summaflode", "N7.i_fak", "N7.k_tal", 6),
             node<&K::n8>("N8.tryck", "N8.gammalt_summaflode", "N8.i_fak", "N8.k_tal", 7),
             valve<&K::v1>("V1.vpos", "V1.set_vpos", "V1.gt", "V1.flode", 8),
             valve<&K::v2>("V2.vpos", "V2.set_vpos", "V2.gt", "V2.flode", 11),
             valve<&K::v3>("V3.vpos", "V3.set_vpos", "V3.gt", "V3.flode", 14),
             valve<&K::v4>("V4.vpos", "V4.set_vpos", "V4.gt", "V4.flode", 17),
             valve<&K::v5>("V5.vpos", "V5.set_vpos", "V5.gt", "V5.flode", 20),
             std::array<PlantValue, 4>{{
                 number<&K::p1, &PUMP::speed>("P1.speed", G::position, 23, 0, 0.0, 1.0),
                 number<&K::p1, &PUMP::set_speed>("P1.set_speed", G::internal, kNoColumn, kNoLabel,
                                                  0.0, 1.0, commanded),
                 number<&K::p1, &PUMP::gt>("P1.gt", G::internal, 25, 2, 0.1, 1.0, commanded),
                 number<&K::p1, &PUMP::flode>("P1.flode", G::flow, 24, 1, kLow, kHigh),
             }},
             std::array<PlantValue, 1>{{
                 number<&K::vx1, &VVXL::flode>("VX1.flode", G::flow, 26, 0, kLow, kHigh),
             }},
             std::array<PlantValue, 4>{{
                 number<&K::f1, &FILTER::vpos>("F1.vpos", G::cleanliness, 27, 0, 0.0, 1.0),
                 number<&K::f1, &FILTER::flode>("F1.flode", G::flow, 28, 1, kLow, kHigh),
                 flag<&K::f1, &FILTER::autorens>("F1.autorens", 29),
                 flag<&K::f1, &FILTER::bytt>("F1.bytt", kNoColumn),
             }});
    return kTable;
}

namespace {

// The row values in column order. Built once; a table whose columns are not
// exactly 0 to kPlantColumnCount - 1, each once, or whose names repeat, is a
// fault of the program and stops it at its first use of the table.
struct RowIndex {
    RowIndex() {
        const auto& table = PlantValueAccess::table();
        std::array<bool, kPlantColumnCount> taken{};
        for (const PlantValue& value : table) {
            if (value.column == kNoColumn) {
                continue;
            }
            const auto column = static_cast<std::size_t>(value.column);
            if (value.column < 0 || column >= kPlantColumnCount || taken[column]) {
                throw std::logic_error("plant values: bad column of " + std::string(value.name));
            }
            taken[column] = true;
            columns[column] = &value;
        }
        for (std::size_t i = 0; i < table.size(); ++i) {
            for (std::size_t j = i + 1; j < table.size(); ++j) {
                if (table[i].name == table[j].name) {
                    throw std::logic_error("plant values: two values named " +
                                           std::string(table[i].name));
                }
            }
        }
        for (bool t : taken) {
            if (!t) {
                throw std::logic_error("plant values: a CSV column has no value");
            }
        }
    }
    std::array<const PlantValue*, kPlantColumnCount> columns{};
};

const RowIndex& row_index() {
    static const RowIndex kIndex;
    return kIndex;
}

}  // namespace

std::span<const PlantValue> plant_values() {
    return PlantValueAccess::table();
}

std::span<const PlantValue* const> row_values() {
    return row_index().columns;
}

std::optional<std::size_t> find_value(std::string_view name) {
    const auto values = plant_values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> find_column(std::string_view name) {
    const auto row = row_values();
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i]->name == name) {
            return i;
        }
    }
    return std::nullopt;
}
