// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program entry: opens the event log, shows the operator window and runs
// the event loop until the window is closed.

#include <QApplication>
#include <cstdio>

#include "base/Status.h"
#include "log/Loggstrom.h"
#include "log/StandardDescriptors.h"
#include "ui/Form1.h"
#include "ui/SignalShutdown.h"
#include "ui/Translations.h"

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

    // Created or emptied before the window exists; a log that cannot be
    // written is skipped, with the reason on stderr (the instructor window
    // says so once). The window's plant writes to it, so it outlives the
    // window.
    Loggstrom log;
    if (const Status opened = log.open("morvika.log"); !opened) {
        std::fprintf(stderr, "morvika: cannot create the log file 'morvika.log': %s\n",
                     opened.message().c_str());
    }

    // The command line is ignored: Qt sees only the program's name.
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

    ui::Form1 form(&log);
    form.show();
    QApplication::exec();
    return 0;
}
