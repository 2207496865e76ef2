// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the tests set of a log stream beyond its interface: the clock its
// stamps are read from, a fixed one in place of the system's. A friend of
// Loggstrom.
#pragma once

#include "log/Klocka.h"
#include "log/Loggstrom.h"

struct LoggstromTestAccess {
    // Stamps the stream's lines from `clock` from now on; the stream does
    // not own the clock, which must outlive its use.
    static void set_clock(Loggstrom& stream, const Klocka& clock) { stream.clock_ = &clock; }
};
