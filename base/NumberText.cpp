// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

std::optional<double> read_number(std::string_view text) {
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so for "1.5x" `last` points at
    // the x and differs from `end`. "1e999" is consumed to the end but sets `error` as out of
    // range.
    if (text.empty() || error != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> read_finite(std::string_view text) {
    const auto value = read_number(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

std::string number_text(double value) {
    // The longest shortest form is 24 characters ("-2.2250738585072014e-308").
    char text[32];
    // to_chars writes no terminating NUL, so the end pointer it returns bounds the string.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
