// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/PlantTime.h"

#include "model/Steg.h"

namespace {

// Tenths of a second in a step.
constexpr std::uint64_t kTenthsPerStep = 10 / kStepsPerSecond;
// Integer division drops a remainder: a rate of 4 would give 2 tenths a step and wrong texts, so
// the build stops instead.
static_assert(kTenthsPerStep * kStepsPerSecond == 10, "a step is a whole number of tenths");

// "m:ss" of `seconds`.
std::string minutes_seconds(std::uint64_t seconds) {
    std::string text = std::to_string(seconds / 60) + ":";
    // The operators run left to right: for 95 seconds, 95 % 60 is 35 and the tens digit 3.
    text += static_cast<char>('0' + seconds % 60 / 10);
    text += static_cast<char>('0' + seconds % 10);
    return text;
}

}  // namespace

std::optional<std::uint64_t> parse_plant_time(std::string_view text) {
    const std::size_t colon = text.find(':');
    // The length is checked here so that the reads after the colon stay inside the text; six
    // digits of minutes cannot overflow the count.
    if (colon == std::string_view::npos || colon == 0 || colon > 6 || text.size() < colon + 3) {
        return std::nullopt;
    }
    // Tenths, as plant_time_text() writes a time between whole seconds: a
    // digit that falls on a step.
    std::uint64_t extra = 0;
    if (text.size() != colon + 3) {
        // A tail of any other shape becomes 'x', which the digit test below refuses.
        const char tenths =
            text.size() == colon + 5 && text[colon + 3] == '.' ? text[colon + 4] : 'x';
        if (tenths < '0' || tenths > '9' ||
            static_cast<std::uint64_t>(tenths - '0') % kTenthsPerStep != 0) {
            return std::nullopt;
        }
        // With two tenths in a step, the 6 of "1:30.6" is 3 extra steps.
        extra = static_cast<std::uint64_t>(tenths - '0') / kTenthsPerStep;
    }
    std::uint64_t minutes = 0;
    for (const char c : text.substr(0, colon)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        minutes = minutes * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const char tens = text[colon + 1];
    const char ones = text[colon + 2];
    if (tens < '0' || tens > '5' || ones < '0' || ones > '9') {
        return std::nullopt;
    }
    const auto seconds = static_cast<std::uint64_t>((tens - '0') * 10 + (ones - '0'));
    // "1:30.6" at 5 steps a second is (60 + 30) * 5 + 3 = 453.
    return (minutes * 60 + seconds) * kStepsPerSecond + extra;
}

std::string plant_time_text(std::uint64_t step) {
    std::string text = minutes_seconds(step / kStepsPerSecond);
    // Step 453 leaves 453 % 5 = 3 steps, so 6 tenths.
    const std::uint64_t tenths = (step % kStepsPerSecond) * kTenthsPerStep;
    if (tenths != 0) {
        text += '.';
        text += static_cast<char>('0' + tenths);
    }
    return text;
}

std::string plant_clock_text(std::uint64_t step) {
    return minutes_seconds(step / kStepsPerSecond);
}
