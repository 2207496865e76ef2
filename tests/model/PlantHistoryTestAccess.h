// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the tests read of a plant history beyond its interface: how many
// rows it has taken memory for. A friend of PlantHistory.
#pragma once

#include <cstddef>

#include "model/PlantHistory.h"

struct PlantHistoryTestAccess {
    // The rows `history` has memory for now: from 0, growing a block at a
    // time to its capacity.
    static std::size_t room(const PlantHistory& history) { return history.room_; }
};
