// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shorthands of the tests that drive a plant runner: commands by their text
// form, scheduled, and plant values read by name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "runner/PlantRunner.h"
#include "tests/CircuitValues.h"

// The command of `text`; a test failure (and an empty command) if it is not one.
inline Command command(const std::string& text) {
    Result<Command> read = parse_command(text);
    EXPECT_TRUE(read.ok()) << text << ": " << read.status().message();
    return read.ok() ? *read : Command{};
}

// Schedules every command of `texts` on `runner`; a test failure for each refused.
inline void schedule(PlantRunner& runner, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        const Status status = runner.schedule(command(text));
        EXPECT_TRUE(status.ok()) << text << ": " << status.message();
    }
}

// The value called `name` as the runner's circuit stands.
inline double value(const PlantRunner& runner, std::string_view name) {
    return value(runner.circuit(), name);
}
