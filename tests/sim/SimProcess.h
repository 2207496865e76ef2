// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers for running the built morvika-sim as a user does: a child process
// with its output captured in files, and its CSV read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/SimSpawn.h"

namespace simtest {

// Runs morvika-sim with `args` and waits for it. A failure to start it, or
// to see it end, is reported as a test failure; its exit status is the
// caller's to check.
SimResult run_sim(const std::vector<std::string>& args, const Launch& launch = {});

// The CSV output: the header's column names and each row's fields. Every
// line must end with '\n'.
struct Csv {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;

    // The index of a column; a test failure (and 0) if there is none.
    std::size_t column(const std::string& name) const;
    // The row whose step field is `step`; a test failure if there is none.
    const std::vector<std::string>* row(std::uint64_t step) const;
    // The field of `column` in the row of `step`, read as a double.
    double number(std::uint64_t step, const std::string& column) const;
};

Csv parse_csv(const std::string& text);

// The text as a double; a test failure unless strtod reads all of it.
double read_double(const std::string& text);

// Splits `text` at each occurrence of `separator`; the part after the last
// one is dropped if it is empty.
std::vector<std::string> split(const std::string& text, const std::string& separator);

}  // namespace simtest
