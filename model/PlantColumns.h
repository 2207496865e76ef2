// The plant's values as columns of a table: the simulator's CSV rows and
// the instructor window's history and trends share this one list.
#pragma once

#include <span>
#include <string_view>

struct Kretsloppsfalt;

// One column after the step: its name (as in the CSV header) and how its
// value is read from the circuit.
struct PlantColumn {
    std::string_view name;
    double (*get)(const Kretsloppsfalt& circuit);
    bool flag;  // 0 or 1, written as a digit rather than a number
};

// The columns in the CSV's order: N1.tryck to N8.tryck, then V1.vpos,
// V1.flode, V1.gt and so on to V5, P1.speed, P1.flode, P1.gt, VX1.flode,
// F1.vpos, F1.flode and F1.autorens.
std::span<const PlantColumn> plant_columns();

// The number of columns plant_columns() returns.
inline constexpr std::size_t kPlantColumnCount = 8 + 5 * 3 + 3 + 1 + 3;
