// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A circuit's plant values by name ("V1.vpos", "F1.autorens"), read and set
// through the table of plant values as the snapshots, the CSV and the
// alarms read and set them. A name the table lacks throws
// std::bad_optional_access, which fails the test.
#pragma once

#include <string_view>

#include "model/Kretslopp.h"
#include "model/PlantValues.h"

// The value called `name` as `circuit` stands; a flag is 0 or 1.
inline double value(const Kretsloppsfalt& circuit, std::string_view name) {
    return plant_values()[find_value(name).value()].get(circuit);
}

// The flag called `name` as `circuit` stands.
inline bool flag(const Kretsloppsfalt& circuit, std::string_view name) {
    return value(circuit, name) != 0.0;
}

// Sets the value called `name` of `circuit` to `v`, as a restored snapshot
// would.
inline void set_value(Kretsloppsfalt& circuit, std::string_view name, double v) {
    plant_values()[find_value(name).value()].set(circuit, v);
}
