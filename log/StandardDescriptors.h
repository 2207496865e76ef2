// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The standard descriptors 0, 1 and 2 (input, output and error) at start.
#pragma once

struct StandardDescriptors {
    // Each of the three is open now; false only if /dev/null could not be
    // opened in place of a closed one.
    bool ok = true;
    int error = 0;  // errno of opening /dev/null when not ok
    bool output_was_closed = false;
};

// Opens /dev/null on each of the descriptors 0 to 2 that is closed, so that
// a file the program opens afterwards, such as the event log, never becomes
// its standard input, output or error: what the program or a library writes
// to stderr would otherwise land in that file. Call it first in main,
// before anything opens a file. Tells whether the output was closed.
StandardDescriptors open_standard_descriptors();
