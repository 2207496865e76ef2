// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program entry: opens the event log, shows the operator window and runs
// the event loop until the window is closed. With --debrief it writes a
// lesson's debrief instead, without a display, and ends; --help lists the
// options.

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/QuoteText.h"
#include "base/Status.h"
#include "log/Loggstrom.h"
#include "log/StandardDescriptors.h"
#include "ui/DebriefRun.h"
#include "ui/Form1.h"
#include "ui/SignalShutdown.h"
#include "ui/Translations.h"

namespace {

constexpr char kUsage[] =
    "Usage: morvika\n"
    "       morvika --debrief FILE.pdf --lesson LESSON.toml [--solution FILE.solution]\n"
    "               [--trainee NAME]\n"
    "\n"
    "Without options, opens the operator window (other arguments are ignored).\n"
    "\n"
    "  --debrief FILE.pdf   write the debrief of a lesson to FILE.pdf without a\n"
    "                       display or a window, and end: the lesson is run from\n"
    "                       its start to its end with the solution's commands, as\n"
    "                       the windows would run it, in the language of the\n"
    "                       environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
    "  --lesson LESSON.toml the lesson to run (with --debrief)\n"
    "  --solution FILE      the trainee's commands, one a line as in a lesson's\n"
    "                       solution; without it, the plant is left alone\n"
    "  --trainee NAME       the trainee's name on the debrief\n"
    "  --help               show this text and end\n"
    "\n"
    "Exit status: 0 when done; 2 when --debrief could not write the debrief (the\n"
    "reason is on the standard error).\n";

// The options of a debrief written without a window.
struct DebriefOptions {
    ui::DebriefJob job;
    std::string problem;  // why the command line is refused; empty if it is not
};

bool asks_for(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            return true;
        }
    }
    return false;
}

DebriefOptions read_debrief_options(int argc, char** argv) {
    DebriefOptions options;
    bool lesson = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        QString* value = nullptr;
        if (option == "--debrief") {
            value = &options.job.pdf;
        } else if (option == "--lesson") {
            value = &options.job.lesson;
            lesson = true;
        } else if (option == "--solution") {
            value = &options.job.solution;
        } else if (option == "--trainee") {
            value = &options.job.trainee;
        } else {
            options.problem = "unknown option " + quote_text(option);
            return options;
        }
        if (i + 1 == argc) {
            options.problem = option + " needs a value";
            return options;
        }
        *value = QString::fromLocal8Bit(argv[++i]);
    }
    if (!lesson) {
        options.problem = "--debrief needs --lesson";
    } else if (options.job.pdf.isEmpty() || options.job.lesson.isEmpty()) {
        options.problem = "--debrief and --lesson need a file's name";
    }
    return options;
}

// Writes the debrief and gives the exit status: no display is needed, and
// no event log is written.
int write_debrief(int argc, char** argv) {
    const DebriefOptions options = read_debrief_options(argc, argv);
    if (!options.problem.empty()) {
        std::fprintf(stderr, "morvika: %s\n%s", options.problem.c_str(), kUsage);
        return 2;
    }
    // The offscreen platform, chosen before the application is built: the
    // fonts for the PDF, no display and no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char default_name[] = "morvika";
    char* qt_argv[] = {argc > 0 ? argv[0] : default_name, nullptr};
    int qt_argc = 1;
    QGuiApplication app(qt_argc, qt_argv);
    const ui::Translations translations(QLocale::system());
    const QString problem = ui::write_debrief_of_run(options.job);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "morvika: %s\n", problem.toLocal8Bit().constData());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything else opens a file: the log must never become the
    // standard output or error, where Qt writes its warnings.
    const StandardDescriptors standard = open_standard_descriptors();
    if (!standard.ok) {
        std::fprintf(stderr,
                     "morvika: cannot open /dev/null for a closed standard descriptor: %s\n",
                     system_error(standard.error).message().c_str());
        return 1;
    }
    if (asks_for(argc, argv, "--help")) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (asks_for(argc, argv, "--debrief")) {
        return write_debrief(argc, argv);
    }

    // Created or emptied before the window exists; a log that cannot be
    // written is skipped, with the reason on stderr (the instructor window
    // says so once). The window's plant writes to it, so it outlives the
    // window.
    Loggstrom log;
    if (const Status opened = log.open("morvika.log"); !opened) {
        std::fprintf(stderr, "morvika: cannot create the log file 'morvika.log': %s\n",
                     opened.message().c_str());
    }

    // Any other argument is ignored: Qt sees only the program's name.
    char default_name[] = "morvika";
    char* qt_argv[] = {argc > 0 ? argv[0] : default_name, nullptr};
    int qt_argc = 1;
    QApplication app(qt_argc, qt_argv);
    // Lets the window system match the window to the installed desktop entry
    // and so show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVIKA_APP_ID));
    ui::SignalShutdown shutdown;
    // The instructor's and the trainee's windows in the desktop's language
    // where Morvika has it, else in English; the plant window is the same in
    // every language.
    const ui::Translations translations(QLocale::system());

    ui::Form1 form(&log, &ui::instructor_library);
    form.show();
    QApplication::exec();
    return 0;
}
