// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/SimOptions.h"

#include <sys/stat.h>

#include <array>
#include <string_view>
#include <utility>

#include "base/QuoteText.h"
#include "base/WholeNumber.h"
#include "model/Alarm.h"
#include "model/Snapshot.h"

namespace sim {

namespace {

// Turns the program's arguments into an Options and then checks those options against the run they
// ask for. parse_arguments walks the arguments once, looks each option up in a table and lets the
// function found there store the value. The later checks work on the filled Options: check_start
// and warnings also need the step the run begins at, and check_files asks the file system which
// paths meet in one file. warnings adds the same numbers that check_start bounds, so check_start
// has to pass first. Failures travel back as a Status whose one-line message names the option or
// command concerned.
Status bad_value(std::string_view option, std::string_view value, const char* expected) {
    return Status::error("bad value " + quote_text(value) + " for " + std::string(option) +
                         ": expected " + expected);
}

// Zero is accepted and gives a run that prints just its first row. How large the number may be
// depends on the step the run starts from, so that limit is left to check_start.
Status parse_steps(std::string_view value, Options& options) {
    const auto steps = parse_whole(value);
    if (!steps) {
        return bad_value("--steps", value, "a whole number, 0 or more");
    }
    options.steps = *steps;
    return Status();
}

// Zero is refused because the run divides by this number to find the next row to print.
Status parse_every(std::string_view value, Options& options) {
    const auto every = parse_whole(value);
    // The empty result is tested first, so the number is read only when there is one.
    if (!every || *every < 1) {
        return bad_value("--every", value, "a whole number, 1 or more");
    }
    options.every = *every;
    return Status();
}

// The path is stored as given, without a look at the file system. Even an empty value sets the
// optional, so it counts as a log asked for.
Status parse_log(std::string_view value, Options& options) {
    options.log_path = std::string(value);
    return Status();
}

Status parse_load(std::string_view value, Options& options) {
    options.load_path = std::string(value);
    return Status();
}

Status parse_events(std::string_view value, Options& options) {
    options.events_path = std::string(value);
    return Status();
}

Status parse_lesson(std::string_view value, Options& options) {
    options.lesson_path = std::string(value);
    return Status();
}

Status parse_solution(std::string_view value, Options& options) {
    options.solution_path = std::string(value);
    return Status();
}

Status parse_save(std::string_view value, Options& options) {
    options.save_path = std::string(value);
    return Status();
}

// The two words are matched exactly, case included. The flag is assigned either way, not just
// switched on, so a later "none" undoes an earlier "default".
Status parse_alarms(std::string_view value, Options& options) {
    if (value != "default" && value != "none") {
        return bad_value("--alarms", value, "default or none");
    }
    options.alarms = value == "default";
    return Status();
}

// One --at command, in the text form of a command (see Command.h).
Status parse_at(std::string_view value, Options& options) {
    // The parser's own message is passed on after the quoted text, so the user sees both what was
    // written and what was wrong with it.
    Result<Command> command = parse_command(value);
    if (!command) {
        return Status::error("bad command " + quote_text(value) +
                             " for --at: " + command.status().message());
    }
    // The text is kept beside the command because later messages quote it as typed. Appending
    // keeps the written order, in which run() schedules commands that share a step.
    options.commands.push_back({std::move(*command), std::string(value)});
    return Status();
}

// Ties an option's name to the function that takes its value. Such a function stores the value
// only once it has accepted it, so a refused value leaves the options as they were.
struct OptionParser {
    std::string_view name;
    Status (*parse)(std::string_view value, Options& options);
};

// The options that take a value; --help and --version take none and are handled in
// parse_arguments. The count must match the entries: a larger one would leave an entry with an
// empty name and a null function, which an empty argument would then find and call.
constexpr std::array<OptionParser, 10> kOptionParsers = {{
    {"--steps", parse_steps},
    {"--every", parse_every},
    {"--at", parse_at},
    {"--log", parse_log},
    {"--load", parse_load},
    {"--save", parse_save},
    {"--events", parse_events},
    {"--lesson", parse_lesson},
    {"--solution", parse_solution},
    {"--alarms", parse_alarms},
}};

// Names must match in full: neither "--step" nor "--steps=5" finds "--steps". The pointer refers
// to the constant table and so stays valid.
const OptionParser* find_option(std::string_view name) {
    for (const OptionParser& option : kOptionParsers) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

ParseResult parse_arguments(std::span<const char* const> args) {
    Options options;
    // The options given, to refuse those that do not go with --lesson.
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Returning from inside the loop skips the checks after it, so "--solution F --help" still
        // shows the usage. A bad argument further left has already ended the reading.
        if (arg == "--help") {
            options.help = true;
            return options;
        }
        if (arg == "--version") {
            options.version = true;
            return options;
        }
        const OptionParser* option = find_option(arg);
        if (option != nullptr) {
            // Takes the table's name for the option. A repeated option is listed again, which does
            // no harm to the search below.
            seen.push_back(option->name);
        }
        if (option == nullptr) {
            // Only the wording depends on the dash: "-x" is called an unknown option, "x" an
            // unexpected argument.
            const char* what = arg.starts_with("-") ? "unknown option " : "unexpected argument ";
            return Status::error(what + quote_text(arg) + " (see --help)");
        }
        // Must come before the value is read, since the next index would lie past the end.
        // Whatever follows is taken as the value, even if it looks like an option: "--log --save"
        // names a log file "--save".
        if (i + 1 == args.size()) {
            return Status::error("option " + std::string(arg) + " needs a value");
        }
        // The increment here steps over the value, and the loop's own then reaches the next
        // option. With "--steps 5 --every 2", i goes from 0 to 1 for the 5 and on to 2 for
        // "--every".
        if (Status taken = option->parse(args[++i], options); !taken) {
            return taken;
        }
    }
    // Tested after the loop so that --solution may be written before --lesson.
    if (options.solution_path && !options.lesson_path) {
        return Status::error("--solution needs --lesson");
    }
    if (options.lesson_path) {
        // Goes by the names seen, not by the values: "--steps 1000" leaves the options just as the
        // default does, yet must be refused here. The first misfit in the order written is
        // reported.
        for (const std::string_view name : seen) {
            if (name != "--lesson" && name != "--solution" && name != "--at" && name != "--log" &&
                name != "--events") {
                return Status::error(std::string(name) + " does not go with --lesson (see --help)");
            }
        }
    }
    return options;
}

Status check_start(const Options& options, std::uint64_t first_step) {
    for (const auto& [command, text] : options.commands) {
        // A command at the first step itself is still in time, as it is given after that step's
        // row. From a snapshot at step 1000, a command at 1000 passes and one at 999 is refused.
        if (command.step < first_step) {
            return Status::error("the command at step " + std::to_string(command.step) +
                                 " given to --at comes before the snapshot's step " +
                                 std::to_string(first_step));
        }
    }
    for (const auto& [command, text] : options.commands) {
        if (command.action != Action::ack && command.action != Action::shelve) {
            continue;
        }
        // Asked before the tag is looked up, so that with the alarms off the message points to
        // --alarms and not to the tag.
        if (!options.alarms) {
            return Status::error("the command " + quote_text(text) +
                                 " given to --at acts on alarms, which need --alarms default");
        }
        // Looks in the same default alarms that run() hands to the runner; the two must stay the
        // same set for this check to hold.
        if (!names_known_alarm(command, default_alarms())) {
            return Status::error("the command " + quote_text(text) +
                                 " given to --at names no alarm: " + quote_text(command.target) +
                                 " is not a tag of the default alarms");
        }
    }
    // A run ends at the latest where a snapshot can still hold its step;
    // first_step is never beyond it, so the subtraction cannot wrap.
    if (first_step > snapshot::kMaxStep || options.steps > snapshot::kMaxStep - first_step) {
        return Status::error(
            "--steps " + std::to_string(options.steps) + " from step " +
            std::to_string(first_step) + " goes past the last step a plant can reach (" +
            std::to_string(snapshot::kMaxStep) + ", a thousand years of plant time)");
    }
    return Status();
}

namespace {

// What a path names as the file system knows it: an existing file by its
// device and inode; a file still to be made by its directory's and its own
// name. Nothing if neither can be found out (opening it will say why).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    // Left empty for an existing file, which keeps a directory apart from a file to be made inside
    // it, since both carry the directory's device and inode.
    std::string name;  // for a file still to be made
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identify(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link and its target get one identity.
    if (::stat(path.c_str(), &info) == 0) {
        return FileIdentity{info.st_dev, info.st_ino, {}};
    }
    // The directory is what stands before the last slash: "out/a.csv" gives "out", "/a.csv" gives
    // "/", and a bare "a.csv" gives ".", the current directory.
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : path.substr(0, slash);
    if (::stat(directory.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    return FileIdentity{info.st_dev, info.st_ino, path.substr(slash + 1)};
}

}  // namespace

Status check_files(const Options& options, const std::vector<std::string>& also_read) {
    struct Named {
        std::string option;  // the option that names it
        std::string what;    // what it is, for the message
        std::optional<FileIdentity> identity;
    };
    std::vector<Named> inputs;
    std::vector<Named> outputs;
    // Options not given add nothing to the lists, so the loops below see just the files in use.
    const auto add = [](std::vector<Named>& list, const char* option, const char* what,
                        const std::optional<std::string>& path) {
        if (path) {
            list.push_back({option, what, identify(*path)});
        }
    };
    add(inputs, "--lesson", "the lesson", options.lesson_path);
    add(inputs, "--solution", "the solution", options.solution_path);
    add(inputs, "--load", "the snapshot loaded", options.load_path);
    for (const std::string& path : also_read) {
        // Listed under --lesson because the user named these files through the lesson, not by an
        // option of their own.
        add(inputs, "--lesson", "a file the lesson reads", path);
    }
    add(outputs, "--log", "the log", options.log_path);
    add(outputs, "--events", "the event list", options.events_path);
    add(outputs, "--save", "the snapshot saved", options.save_path);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Named& output = outputs[i];
        // An output that could not be identified is left out of the comparison.
        if (!output.identity) {
            continue;
        }
        for (const Named& input : inputs) {
            // The exception covers this one pair: a log or event list over the loaded snapshot is
            // still refused.
            const bool reloaded = output.option == "--save" && input.option == "--load";
            // The output has an identity at this point, so an input without one compares unequal.
            if (input.identity == output.identity && !reloaded) {
                return Status::error(output.option + " would write " + output.what + " over " +
                                     input.what + " (" + input.option + "): name another file");
            }
        }
        // Looking only at earlier outputs takes each pair once and never sets a file against
        // itself. Should --log and --events share a file, i = 1 meets j = 0 and the message names
        // --log first.
        for (std::size_t j = 0; j < i; ++j) {
            if (outputs[j].identity == output.identity) {
                return Status::error(outputs[j].option + " and " + output.option +
                                     " name the same file: give each its own");
            }
        }
    }
    return Status();
}

std::vector<std::string> warnings(const Options& options, std::uint64_t first_step) {
    // The sum cannot wrap once check_start has passed, which keeps it within snapshot::kMaxStep.
    const std::uint64_t last_step = first_step + options.steps;
    std::vector<std::string> lines;
    for (const auto& [command, text] : options.commands) {
        // Commands at the last step itself are still given. From step 1000 with 500 steps the last
        // is 1500: a command at 1500 draws no warning, one at 1501 does.
        if (command.step > last_step) {
            lines.push_back("warning: the command " + quote_text(text) +
                            " given to --at comes after the last step (" +
                            std::to_string(last_step) + ") and is never given");
        }
    }
    return lines;
}

// Returns a string literal, which lives as long as the program and is not the caller's to free.
// The defaults it states, 1000 steps and a row every step, repeat the initial values in Options,
// and its option names repeat kOptionParsers, so a change there needs one here.
const char* usage_text() {
    return "usage: morvika-sim [--steps N] [--every K] [--at S:ACTION:TARGET...]... [--log FILE]\n"
           "                   [--events FILE] [--alarms SET] [--load FILE] [--save FILE]\n"
           "       morvika-sim --lesson FILE [--solution FILE] [--at S:ACTION:TARGET...]...\n"
           "                   [--log FILE] [--events FILE]\n"
           "       morvika-sim --help\n"
           "       morvika-sim --version\n"
           "\n"
           "Steps the cooling-water circuit without a window, 0.2 s per step, and prints\n"
           "its state as CSV on stdout: a header, the row of the first step, a row after\n"
           "every step that is a multiple of K and a row after the last step. Steps are\n"
           "counted from the plant's start, also in a run that starts from a snapshot.\n"
           "\n"
           "  --steps N      steps to run, 0 or more (default 1000)\n"
           "  --every K      print a row every K steps, 1 or more (default 1)\n"
           "  --at S:ACTION:TARGET...\n"
           "                 give a command after S steps have run (0: before the first\n"
           "                 step), or at the plant time S written m:ss or m:ss.s\n"
           "                 (0:05:open:P1 is 25:open:P1). Commands at the same S are\n"
           "                 given in the order written. Repeatable. The command is one of:\n"
           "                   S:open:NAME      open a valve or start the pump\n"
           "                   S:close:NAME     close a valve or stop the pump\n"
           "                   S:gt:NAME:VALUE  travel-time constant VALUE in [0.1, 1.0]\n"
           "                   S:fail:TARGET:KIND[:VALUE]  start a malfunction\n"
           "                   S:repair:TARGET[:KIND]      end it (TARGET all: every one)\n"
           "                   S:ack:TAG        acknowledge the alarm TAG (TAG all: every\n"
           "                                    one); needs --alarms default\n"
           "                   S:shelve:TAG:SECONDS  shelve the alarm TAG for SECONDS of\n"
           "                                    plant time, 0 to 28800 (0: unshelve)\n"
           "                 NAME is V1 to V5 or P1, exactly so. Malfunctions:\n"
           "                   V1..V5  stuck | leak:X (0 < X <= 1) | slow:K (K >= 1)\n"
           "                   P1      trip | worn:K (0 < K < 1)\n"
           "                   F1      fouling:K (K > 0) | nobackflush\n"
           "                   VX1     fouling:K (0 < K < 1)\n"
           "                   a shown value such as N3.tryck, P1.flode, F1.vpos:\n"
           "                           frozen | bias:X (the label only)\n"
           "  --log FILE     write the event log to FILE, created or emptied\n"
           "                 (without it no log is written)\n"
           "  --events FILE  write every event to FILE, UTF-8, one line each after a\n"
           "                 header: step,kind,target,text; kind is command, backflush,\n"
           "                 malfunction, repair, or with --alarms default alarm-raised,\n"
           "                 alarm-cleared, alarm-acknowledged, alarm-shelved or\n"
           "                 alarm-unshelved, whose target is the alarm's tag\n"
           "  --alarms SET   default: evaluate the plant's default alarms after every\n"
           "                 step, keep their states in --save's snapshot and list\n"
           "                 their changes in --events; none (the default): no alarms\n"
           "  --load FILE    start from the plant snapshot FILE instead of the plant's\n"
           "                 start; its step is the first row, and no --at may come\n"
           "                 before it\n"
           "  --save FILE    after the last step and its commands, write the plant's\n"
           "                 state to the snapshot FILE\n"
           "  --lesson FILE  run the lesson FILE and score it instead of printing CSV:\n"
           "                 print each check with its figure and deduction, the score\n"
           "                 and PASS or FAIL; exit status 0 when passed, 3 when failed.\n"
           "                 Only --solution, --at, --log and --events go with it\n"
           "  --solution FILE\n"
           "                 the commands given during the lesson: S:ACTION:TARGET...\n"
           "                 as for --at, one a line; '#' starts a comment line\n"
           "  --help         show this text\n"
           "  --version      show the program's name and version\n"
           "\n"
           "A row shows the state at the end of its step, before that step's commands.\n"
           "Numbers have 17 significant digits and read back as the exact doubles.\n"
           "A command after the last step is never given; it is named in a warning\n"
           "on stderr.\n"
           "Bad arguments and a bad snapshot to load give one line on stderr and exit\n"
           "status 2. Output, a log, an event list or a snapshot that cannot be\n"
           "written gives a line on stderr naming the reason and exit status 1.\n";
}

}  // namespace sim
