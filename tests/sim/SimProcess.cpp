// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace simtest {

// ADD_FAILURE marks the test failed without leaving it, so the caller still gets the result and
// should assert the exit status before using the output.
SimResult run_sim(const std::vector<std::string>& args, const Launch& launch) {
    SimResult result = spawn_and_wait(MORVIKA_SIM_PATH, args, launch);
    if (!result.problem.empty()) {
        ADD_FAILURE() << "morvika-sim: " << result.problem;
    }
    return result;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Neighbouring separators give an empty part: "a,,b" becomes "a", "" and "b". The separator
    // must not be empty, since the search would then never advance.
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size()) {
        parts.push_back(text.substr(start));
    }
    return parts;
}

Csv parse_csv(const std::string& text) {
    Csv csv;
    // Checked on the raw text because split gives the same lines with or without the final
    // newline.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the output does not end with a newline";
    const std::vector<std::string> lines = split(text, "\n");
    if (lines.empty()) {
        ADD_FAILURE() << "no header line";
        return csv;
    }
    csv.columns = split(lines[0], ",");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        csv.rows.push_back(split(lines[i], ","));
    }
    return csv;
}

// The 0 returned for an unknown name is also a valid index, so only the recorded failure tells the
// two apart.
std::size_t Csv::column(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name) {
            return i;
        }
    }
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// Steps are compared as text, so the field must be plain decimal digits. The pointer refers into
// rows and lasts only while they are unchanged.
const std::vector<std::string>* Csv::row(std::uint64_t step) const {
    const std::string key = std::to_string(step);
    for (const auto& fields : rows) {
        if (!fields.empty() && fields[0] == key) {
            return &fields;
        }
    }
    ADD_FAILURE() << "no row for step " << step;
    return nullptr;
}

double Csv::number(std::uint64_t step, const std::string& name) const {
    const std::vector<std::string>* fields = row(step);
    const std::size_t index = column(name);
    // A row can be shorter than the header, because split drops an empty last field: "5,1," has
    // two fields, not three.
    if (fields == nullptr || index >= fields->size()) {
        ADD_FAILURE() << "no field " << name << " in the row of step " << step;
        return 0.0;
    }
    return read_double((*fields)[index]);
}

double read_double(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.5x" leaves end before the x and
    // fails. Empty text needs its own test, as end would then equal the end of the text.
    EXPECT_TRUE(!text.empty() && end == text.c_str() + text.size())
        << "not a number: '" << text << "'";
    return value;
}

}  // namespace simtest
