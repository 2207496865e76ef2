// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-sim: the cooling-water circuit stepped without a window, its state
// printed as CSV. See SimOptions.h for the command line.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/QuoteText.h"
#include "lesson/Lesson.h"
#include "log/Loggstrom.h"
#include "log/StandardDescriptors.h"
#include "model/Snapshot.h"
#include "sim/SimLesson.h"
#include "sim/SimOptions.h"
#include "sim/SimRun.h"
#include "sim/Version.h"

namespace {

// Exit statuses: a finished run (a lesson passed), output, log or snapshot
// that could not be written, bad arguments (nothing was run), and a lesson
// that ran and failed.
constexpr int kExitOk = 0;
// Also returned when the standard descriptors cannot be set up at the start, before any argument
// is read.
constexpr int kExitWriteFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitLessonFailed = 3;

// Callers return its value straight on, so one call both prints the reason and settles exit status
// 2.
int refuse(const std::string& reason) {
    std::fprintf(stderr, "morvika-sim: %s\n", reason.c_str());
    return kExitBadArguments;
}

// One line on stderr saying what failed and why.
void report(const Status& failure) {
    std::fprintf(stderr, "morvika-sim: %s\n", failure.message().c_str());
}

// How the output fared: `written`, but a failure for EBADF whenever the
// standard output was closed when the program started (its writes went to
// /dev/null).
Status output_status(const StandardDescriptors& standard, const Status& written) {
    // A closed output overrides even a failure in `written`: the caller then sees EBADF, not the
    // error the run met.
    return standard.output_was_closed
               ? system_error(EBADF).with_context("writing the output failed")
               : written;
}

// Writes `text` to stdout.
Status print(const char* text) {
    // Cleared first, so that a nonzero errno after a failure comes from these calls and not from
    // something earlier; if they leave it at 0, EIO stands in.
    errno = 0;
    // stdout is buffered, so fputs can succeed while the text is still in memory. The flush brings
    // a write error out here, where it can still change the exit status.
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        return system_error(errno != 0 ? errno : EIO).with_context("writing the output failed");
    }
    return Status();
}

// The lesson of --lesson with the commands of --solution and --at: read and
// checked whole before anything runs.
int run_lesson(const sim::Options& options, const StandardDescriptors& standard) {
    Result<lesson::Lesson> read = lesson::load_lesson(*options.lesson_path);
    if (!read) {
        return refuse(read.status().message());
    }
    std::vector<std::string> also_read;
    if (read->start) {
        // The lesson names its start file relative to its own directory: "course/a.txt" with the
        // start file "s.snap" gives "course/s.snap". An absolute start file replaces the
        // directory, and a lesson path without a directory leaves the name as it is.
        also_read.push_back(
            (std::filesystem::path(read->path).parent_path() / read->start_file).string());
    }
    // The options do not name the start file, only the lesson does, so it is passed in separately.
    // This comes before the log is opened, as opening creates that file.
    if (Status own = sim::check_files(options, also_read); !own) {
        return refuse(own.message());
    }
    std::vector<Command> commands;
    if (options.solution_path) {
        Result<std::vector<Command>> solution =
            lesson::load_solution(*options.solution_path, &*read);
        if (!solution) {
            return refuse(solution.status().message());
        }
        // Commands from --solution come first in the list and those from --at follow in the order
        // of the options, whatever steps they are meant for.
        commands = std::move(*solution);
    }
    const lesson::LessonCommandCheck fits_lesson(*read);
    for (const sim::AtCommand& at : options.commands) {
        // The solution was read with the lesson at hand; commands from --at were parsed without it
        // and are checked against it here. The first misfit refuses the whole command line.
        if (Status fits = fits_lesson(at.command); !fits) {
            return refuse("--at " + quote_text(at.text) + ": " + fits.message());
        }
        commands.push_back(at.command);
    }
    // Declared outside the condition because the run is given a pointer to it and its state is
    // examined afterwards. Without --log it stays unopened and the run gets a null pointer.
    Loggstrom log;
    if (options.log_path) {
        if (const Status opened = log.open(*options.log_path); !opened) {
            return refuse("cannot create the log file " + quote_path(*options.log_path) +
                          " given to --log: " + opened.message());
        }
    }
    const Result<bool> passed =
        sim::run_lesson(*read, commands, stdout, options.log_path ? &log : nullptr);
    // This must come before `*passed` is read: a run that failed holds no verdict, and its failure
    // status ends the function here.
    if (const Status written = output_status(standard, passed.status()); !written) {
        report(written);
        return kExitWriteFailed;
    }
    if (options.log_path && !log.good()) {
        report(
            system_error(log.error())
                .with_context("writing the log file " + quote_path(*options.log_path) + " failed"));
        return kExitWriteFailed;
    }
    // A failed lesson is a regular outcome, told apart from a write failure by status 3 and
    // without a line on stderr from here.
    return *passed ? kExitOk : kExitLessonFailed;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before anything else opens a file: the log must never become the
    // standard output or error.
    const StandardDescriptors standard = open_standard_descriptors();
    if (!standard.ok) {
        report(system_error(standard.error)
                   .with_context("cannot open /dev/null for a closed standard descriptor"));
        return kExitWriteFailed;
    }

    // Skips the program's name: "morvika-sim --help" has an argc of 2 and gives a span of one
    // argument.
    const auto parsed = sim::parse_arguments(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (!parsed) {
        return refuse(parsed.status().message());
    }
    const sim::Options& options = *parsed;
    // Answered before any file is checked or opened. If both are set, the usage text wins and no
    // version is printed.
    if (options.help || options.version) {
        const std::string text = options.help ? std::string(sim::usage_text())
                                              : "morvika-sim " + std::string(sim::kVersion) + "\n";
        if (const Status written = output_status(standard, print(text.c_str())); !written) {
            report(written);
            return kExitWriteFailed;
        }
        return kExitOk;
    }

    // Branches off before the file check below, since a lesson run makes its own check with the
    // lesson's start file added.
    if (options.lesson_path) {
        return run_lesson(options, standard);
    }
    if (Status own = sim::check_files(options); !own) {
        return refuse(own.message());
    }

    std::optional<snapshot::PlantState> start;
    if (options.load_path) {
        Result<snapshot::PlantState> loaded = snapshot::load_file(*options.load_path);
        if (!loaded) {
            return refuse("cannot load the snapshot " + quote_path(*options.load_path) +
                          " given to --load: " + loaded.status().message());
        }
        start = std::move(*loaded);
    }
    // A snapshot saved at step 500 makes this 500; without --load the run begins at 0. The start
    // check and the warnings both need it, so the snapshot has to be loaded before them.
    const std::uint64_t first_step = start ? start->step : 0;
    if (const Status start_ok = sim::check_start(options, first_step); !start_ok.ok()) {
        return refuse(start_ok.message());
    }
    // Warnings go to stderr, apart from the CSV on stdout, and leave the exit status alone.
    for (const std::string& warning : sim::warnings(options, first_step)) {
        std::fprintf(stderr, "morvika-sim: %s\n", warning.c_str());
    }
    // Opened only now, once every argument is known to be good: a refused
    // command line leaves no file behind.
    Loggstrom log;
    if (options.log_path) {
        if (const Status opened = log.open(*options.log_path); !opened.ok()) {
            return refuse("cannot create the log file " + quote_path(*options.log_path) +
                          " given to --log: " + opened.message());
        }
    }

    // Stays null without --events, which tells both the run and the closing code below that there
    // is no list to write.
    std::FILE* events = nullptr;
    if (options.events_path) {
        events = std::fopen(options.events_path->c_str(), "w");
        if (events == nullptr) {
            return refuse("cannot create the event list " + quote_path(*options.events_path) +
                          " given to --events: " + system_error(errno).message());
        }
    }

    // From here on a failure is reported and remembered instead of returned, so that the remaining
    // files are still closed or saved and report their own errors.
    int status = kExitOk;
    snapshot::PlantState end;
    const Status ran = sim::run(options, stdout, options.log_path ? &log : nullptr,
                                start ? &*start : nullptr, &end, events);
    if (const Status written = output_status(standard, ran); !written) {
        report(written);
        status = kExitWriteFailed;
    }
    if (options.log_path && !log.good()) {
        report(
            system_error(log.error())
                .with_context("writing the log file " + quote_path(*options.log_path) + " failed"));
        status = kExitWriteFailed;
    }
    if (events != nullptr) {
        // The flush forces out what is still buffered, and ferror also catches a write that failed
        // earlier in the run. In that case errno may still be 0 here, and EIO is reported. The
        // value is kept at once because fclose can change errno.
        errno = 0;
        const bool failed = std::fflush(events) != 0 || std::ferror(events) != 0;
        const int error = errno != 0 ? errno : EIO;
        // fclose stands first in the condition so that the file is closed whatever the flush gave.
        // The message is left out if an earlier failure has already set the status.
        if ((std::fclose(events) != 0 || failed) && status == kExitOk) {
            report(system_error(failed ? error : (errno != 0 ? errno : EIO))
                       .with_context("writing the event list " + quote_path(*options.events_path) +
                                     " failed"));
            status = kExitWriteFailed;
        }
    }
    if (options.save_path) {
        // Unlike the event list, a failed save is reported even after another failure.
        if (const Status saved = snapshot::save_file(*options.save_path, end); !saved.ok()) {
            report(saved.with_context("cannot save the snapshot " + quote_path(*options.save_path) +
                                      " given to --save"));
            status = kExitWriteFailed;
        }
    }
    return status;
}
