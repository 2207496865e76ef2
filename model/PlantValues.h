// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table of the plant's values: every value a component holds between
// two steps, one row each, with its name, how it is read and set, and the
// range a stored state may give it.
//
// Everything that names or copies plant values works from this table: the
// CSV header and rows (the rows with a column), the snapshot's fields (all
// rows), the trend chooser (the rows of a trend group), the history, and the
// simulator's and the lessons' names. Adding a value is one row in
// PlantValues.cpp; renaming one renames it everywhere.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

struct Kretsloppsfalt;

// What a value measures, for grouping trends of alike values on one axis.
enum class ValueGroup {
    pressure,     // a node's pressure
    flow,         // an element's flow, positive along the main line
    position,     // a valve's opening or the pump's speed, 0 to 1
    cleanliness,  // the filter's cleanliness, 1 when clean
    internal,     // a command, a rate, solver or flag state: not trended
};

// No CSV column: the value is state, kept in snapshots only.
inline constexpr int kNoColumn = -1;
// Not shown on the schematic.
inline constexpr int kNoLabel = -1;

struct PlantValue {
    std::string_view name;  // "component.field", e.g. "N2.tryck", "F1.autorens"
    ValueGroup group;
    int column;  // its position in a CSV row, or kNoColumn
    // Which of its component's value labels shows it (0 the first drawn), or
    // kNoLabel: the label an instrument fault acts on.
    int label;
    double (*get)(const Kretsloppsfalt& circuit);
    void (*set)(Kretsloppsfalt& circuit, double value);
    // Where the value lives in `circuit`: a double, or a bool for a flag.
    // Valid as long as the circuit's components are, for fast repeated reads
    // (the alarms read theirs after every step).
    const void* (*address)(const Kretsloppsfalt& circuit);
    // The inclusive range a stored state may give it; a flag is 0 or 1.
    double min;
    double max;
    bool flag;  // 0 or 1, written as a digit rather than a number
    // Whether the value, as the last step left it, stays exactly so through
    // every further step until something else acts on the plant (a command,
    // the filter's backflush, a stored state): always true of a command's
    // value, and of a sound valve's opening while it is at its command.
    // Null for a value that a step may change whatever the state. The
    // alarms leave a watch on settled values out of their looks until the
    // plant is acted on.
    bool (*settled)(const Kretsloppsfalt& circuit);
};

// Every value, in the order a snapshot writes them: N1 to N8, V1 to V5, P1,
// VX1, F1, each component's fields together.
std::span<const PlantValue> plant_values();
inline constexpr std::size_t kValueCount = 8 * 4 + 5 * 4 + 4 + 1 + 4;

// The values that make up a CSV row, in column order: N1.tryck to N8.tryck,
// then V1.vpos, V1.flode, V1.gt and so on to V5, P1.speed, P1.flode, P1.gt,
// VX1.flode, F1.vpos, F1.flode and F1.autorens.
std::span<const PlantValue* const> row_values();
inline constexpr std::size_t kPlantColumnCount = 8 + 5 * 3 + 3 + 1 + 3;

// The index in plant_values() of the value called `name`; nothing if no
// value has that name.
std::optional<std::size_t> find_value(std::string_view name);

// Reads the value at an address() of its table row: `flag` says it is a bool.
inline double read_value(const void* address, bool flag) {
    return flag ? (*static_cast<const bool*>(address) ? 1.0 : 0.0)
                : *static_cast<const double*>(address);
}

// The column of the value called `name` in a CSV row; nothing if there is
// no such value, or it has no column.
std::optional<std::size_t> find_column(std::string_view name);
