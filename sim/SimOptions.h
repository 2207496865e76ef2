// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line of the headless simulator and its parsing.
//
//   morvika-sim [--steps N] [--every K] [--at S:open:NAME] [--at S:close:NAME]
//               [--at S:gt:NAME:VALUE] [--log FILE] [--load FILE] [--save FILE]
//               [--help] [--version]
//   morvika-sim --lesson FILE [--solution FILE] [--at ...] [--log FILE]
//               [--events FILE]
//
// Every option takes its value as the next argument. N, K and S are whole
// decimal numbers, digits only (no sign, no blanks), within 64 bits; S may
// also be a plant time, "m:ss" or "m:ss.s". An --at is a command in its
// text form (see Command.h). --alarms is default or none. A later --steps,
// --every, --log, --load, --save or --alarms replaces an earlier one; every
// --at adds a command. Arguments are read from left to right: the first bad
// one is reported. --lesson runs a lesson instead of a plain run and takes
// only --solution, --at, --log and --events beside it.
// --help stops the reading and asks for the usage,
// --version likewise for the version.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/Status.h"
#include "model/Command.h"

namespace sim {

// One --at: the command, and its text as written.
struct AtCommand {
    Command command;
    std::string text;
};

struct Options {
    std::uint64_t steps = 1000;                // steps to run
    std::uint64_t every = 1;                   // a row after every this many steps; >= 1
    std::vector<AtCommand> commands;           // in the order written
    std::optional<std::string> log_path;       // event log file; none: no log
    std::optional<std::string> events_path;    // event list file; none: no list
    std::optional<std::string> load_path;      // snapshot to start from; none: the plant's start
    std::optional<std::string> save_path;      // snapshot to write after the run; none: no snapshot
    std::optional<std::string> lesson_path;    // lesson to run and score; none: a plain run
    std::optional<std::string> solution_path;  // the lesson's commands; none: no commands
    bool help = false;                         // print the usage and run nothing
    bool version = false;                      // print the version and run nothing
    bool alarms = false;                       // evaluate the default alarms (--alarms default)
};

// Either the options, or one line (without the newline) naming the bad
// argument and saying what was expected.
using ParseResult = Result<Options>;

// Parses the arguments after the program name. Touches no file: whether the
// log file can be created is found out when it is opened.
ParseResult parse_arguments(std::span<const char* const> args);

// Whether the options fit a run that starts at step `first_step`: ok if so,
// otherwise the reason in one line. Commands before the first
// step can no longer be given, the last step must not pass
// snapshot::kMaxStep, the last step a plant can reach, and an ack or shelve
// needs the alarms on and, but for ack:all, a tag of theirs.
Status check_start(const Options& options, std::uint64_t first_step);

// Whether every file the run writes (--log, --events, --save) is a file of
// its own: none is a file the run reads (--lesson, --solution, --load, and
// `also_read`, such as a lesson's start snapshot) or another output. Files
// are compared as the system knows them, not by their spelling: two names
// of one existing file ("./x" and "x", a link and its target) are one file,
// and so are two names of one file still to be made in one directory. A
// snapshot saved over the one loaded is allowed: it is read whole before the
// run and replaced whole after it. Looks at the file system; opens nothing.
Status check_files(const Options& options, const std::vector<std::string>& also_read = {});

// One line (without the newline) for each command that comes after the last
// step of a run from `first_step` and so is never given, in the order
// written; empty if there is none.
std::vector<std::string> warnings(const Options& options, std::uint64_t first_step);

// The usage text printed by --help, ending with a newline.
const char* usage_text();

}  // namespace sim
