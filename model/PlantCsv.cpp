// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/PlantCsv.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace csv {

PlantRow read_row(const Kretsloppsfalt& circuit) {
    PlantRow row;
    const auto columns = row_values();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        row[i] = columns[i]->get(circuit);
    }
    return row;
}

std::string header_line() {
    std::string line = "step";
    for (const PlantValue* value : row_values()) {
        line.append(",").append(value->name);
    }
    return line + "\n";
}

char* RowFormatter::write_row(char* out, std::uint64_t step, const PlantRow& row) {
    out = std::to_chars(out, out + 24, step).ptr;
    const auto columns = row_values();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i]->flag) {
            *out++ = ',';
            *out++ = row[i] != 0.0 ? '1' : '0';
        } else {
            out = write_field(out, i, row[i]);
        }
    }
    *out++ = '\n';
    return out;
}

char* RowFormatter::write_field(char* out, std::size_t column, double value) {
    Field& field = fields_[column];
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (field.length < 0 || field.bits != bits) {
        field.bits = bits;
        field.length = static_cast<int>(format_g17(value, field.text) - field.text);
    }
    *out++ = ',';
    // A copy of the whole text buffer, fixed in size and so cheaper than one
    // of the text's length; the row's bound allows for it, and the chars
    // beyond the text are overwritten by what follows.
    std::memcpy(out, field.text, kG17Size);
    return out + field.length;
}

}  // namespace csv
