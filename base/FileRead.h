// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a whole small file that a person chose: a snapshot, a lesson, a
// solution. Such a name may point anywhere, so the reading neither waits
// nor grows without bound.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "base/Status.h"

// The content of the regular file `path`, read whole. Opened without
// waiting, so that a named pipe with no writer or a device that never
// answers cannot block; anything but a regular file (a directory, a device,
// a pipe, a socket) is refused before a byte is read, and so is a file of
// more than `max_bytes` bytes, after reading at most one block past that.
// Failures: the system's own reason ("No such file or directory", "Is a
// directory", …), "not a regular file (a device, pipe or socket)", or
// "too large for <what> (over N KiB)", with `what` such as "a snapshot".
// The message does not name the file. Every failure is typed: the system's
// (kSystemProblem) or one of read_problem_codes(), context "FileProblem".
Result<std::string> read_small_file(const std::string& path, std::size_t max_bytes,
                                    const std::string& what);

extern const ProblemCode kNotRegularFile;  // "not a regular file (a device, pipe or socket)"
extern const ProblemCode kFileTooLarge;    // "too large for %1 (over %2 KiB)": what, size
// The codes of read_small_file()'s own failures.
std::span<const ProblemCode* const> read_problem_codes();
