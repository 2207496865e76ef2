// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The components' names as the plant's schematic gives them, written once:
// the circuit (Kretslopp.h) is built with them, and whatever names a
// component (commands, malfunctions, alarms, snapshots) takes them from
// here.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 8> kNodeNames = {"N1", "N2", "N3", "N4",
                                                               "N5", "N6", "N7", "N8"};
inline constexpr std::array<std::string_view, 5> kValveNames = {"V1", "V2", "V3", "V4", "V5"};
inline constexpr std::string_view kPumpName = "P1";
inline constexpr std::string_view kHeatExchangerName = "VX1";
inline constexpr std::string_view kFilterName = "F1";

// The components an operator commands (open, close, travel time): the
// valves and the pump.
inline constexpr std::array<std::string_view, 6> kCommandableNames = {
    kValveNames[0], kValveNames[1], kValveNames[2], kValveNames[3], kValveNames[4], kPumpName};

// Whether `name` is one of `names`.
template <std::size_t N>
constexpr bool is_one_of(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

namespace component_names_detail {
// Every name is a whole string literal, so its data() is the C string a
// component is built with.
constexpr bool ends_in_nul(std::string_view name) {
    return name.data()[name.size()] == '\0';
}
static_assert(std::all_of(kNodeNames.begin(), kNodeNames.end(), ends_in_nul) &&
              std::all_of(kValveNames.begin(), kValveNames.end(), ends_in_nul) &&
              ends_in_nul(kPumpName) && ends_in_nul(kHeatExchangerName) &&
              ends_in_nul(kFilterName));
}  // namespace component_names_detail
