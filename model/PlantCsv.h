// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant's values as CSV: a header line, then one row per step shown,
// every number with 17 significant digits (printf's %.17g in the C locale)
// so that it reads back as the same double. The simulator writes its output
// with it, and the instructor window its history export, so both read alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/FormatG17.h"
#include "model/PlantValues.h"

struct Kretsloppsfalt;

namespace csv {

// The values of row_values() at one moment, in their order.
using PlantRow = std::array<double, kPlantColumnCount>;

// The values of every column as the circuit stands.
PlantRow read_row(const Kretsloppsfalt& circuit);

// "step," and the column names separated by commas, with a newline.
std::string header_line();

// An upper bound on the length of one row: the step, the numbers with their
// commas, and the newline.
inline constexpr std::size_t kMaxRowLength = 24 + kPlantColumnCount * (1 + kG17Size) + 1;

// Writes rows. Formatting the numbers is most of the cost of a row, and
// many columns (fixed pressures, travel-time constants, a valve standing
// open) repeat the same double row after row, so the text of each column's
// last number is kept and reused while its bits stay the same.
class RowFormatter {
  public:
    // Writes the row of `step` with its newline at `out`, which has room for
    // kMaxRowLength chars; returns the end.
    char* write_row(char* out, std::uint64_t step, const PlantRow& row);

  private:
    struct Field {
        std::uint64_t bits = 0;
        int length = -1;  // -1: no text yet
        char text[kG17Size];
    };

    char* write_field(char* out, std::size_t column, double value);

    std::array<Field, kPlantColumnCount> fields_;
};

}  // namespace csv
