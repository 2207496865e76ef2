// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starting the built morvika-sim from a test and waiting for it, for the
// simulator's tests and the window's alike. Free of any test framework: a
// problem is reported in the result, for the caller's framework to fail on.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace simtest {

struct SimResult {
    int exit_status = -1;  // -1 unless the process exited normally
    std::string out;       // everything written to stdout
    std::string err;       // everything written to stderr
    // Empty if the process was started and ran to its end; otherwise why
    // not: it could not be started, was killed after the timeout, or could
    // not be waited for.
    std::string problem;
    // Started, ended by itself, and with exit status 0.
    bool ok() const { return problem.empty() && exit_status == 0; }
    // What went wrong, for a failure message: the problem, or the exit
    // status and standard error.
    std::string describe() const;
};

// Where the child runs, where its stdout goes, and what it starts without.
struct Launch {
    std::filesystem::path cwd;                                // empty: the test's own
    std::filesystem::path stdout_file;                        // empty: captured into SimResult::out
    bool close_stdout = false;                                // started with descriptor 1 closed
    bool close_stderr = false;                                // started with descriptor 2 closed
    std::optional<rlim_t> file_size_limit = std::nullopt;     // bytes a file of the child may reach
    std::chrono::seconds timeout = std::chrono::seconds(60);  // killed, and a problem, after it
};

// Runs `program` with `args` and waits for it.
SimResult spawn_and_wait(const std::string& program, const std::vector<std::string>& args,
                         const Launch& launch = {});

}  // namespace simtest
