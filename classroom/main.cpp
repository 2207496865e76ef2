// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-class: runs a class until SIGINT or SIGTERM, then writes its
// results. Exit status 0 when done, 1 when it cannot listen or write the
// results, 2 for bad options.

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cstdio>
#include <memory>
#include <optional>

#include "classroom/ClassAddress.h"
#include "classroom/ClassOptions.h"
#include "classroom/ClassSave.h"
#include "classroom/ClassServer.h"
#include "lesson/Lesson.h"
#include "sim/Version.h"

namespace {

// Sets up one class from the command line, keeps it going in Qt's event loop and writes its
// results once a stop signal ends the loop. Setup keeps a fixed order: signals blocked, options
// parsed, saved class and lesson read, results folder checked, then the server made, resumed and
// told to listen, so that a bad option is refused before listen() is called. Messages go through
// print(), which flushes each text so that it shows at once in a pipe or file; the value refuse()
// returns becomes the exit status.
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Hands `status` back so that main can report and return in one statement. Only status 2 adds the
// pointer to the help.
int refuse(const QString& reason, int status) {
    print(stderr, QStringLiteral("morvika-class: %1\n").arg(reason));
    if (status == 2) {
        print(stderr, QStringLiteral("Try 'morvika-class --help'.\n"));
    }
    return status;
}

}  // namespace

int main(int argc, char* argv[]) {
    // SIGINT and SIGTERM are taken from a signalfd in the event loop, not
    // by a handler: blocked here, before any thread starts, so that every
    // thread leaves them to it.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // The mask outlasts the event loop: a signal that comes during setup stays pending until the
    // loop reads it, and a second Ctrl+C while the results are written does not cut the writing
    // short.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    Result<classroom::ClassOptions> parsed = classroom::parse_class_options(arguments);
    if (!parsed) {
        return refuse(QString::fromStdString(parsed.status().message()), 2);
    }
    classroom::ClassOptions options = *parsed;
    if (options.help) {
        print(stdout, classroom::class_usage());
        return 0;
    }
    if (options.version) {
        print(stdout, QStringLiteral("morvika-class %1\n").arg(QLatin1String(sim::kVersion)));
        return 0;
    }
    std::optional<classroom::SavedClass> saved;
    if (!options.resume_dir.isEmpty()) {
        Result<classroom::SavedClass> read = classroom::read_saved_class(options.resume_dir);
        if (!read) {
            return refuse(
                QStringLiteral("--resume: %1").arg(QString::fromStdString(read.status().message())),
                2);
        }
        saved = std::move(*read);
        // The saved lesson path replaces the one in the options in any case, while the saved code
        // and speed only fill in what was not given: with a code on the command line and no speed,
        // the class takes the new code and the saved speed.
        options.lesson_path = saved->lesson_path;
        if (!options.code_given) {
            options.code = saved->code;
        }
        if (!options.speed_given) {
            options.speed_index = saved->speed_index;
        }
    }
    std::optional<lesson::Lesson> lesson;
    if (!options.lesson_path.isEmpty()) {
        Result<lesson::Lesson> read =
            lesson::load_lesson(QFile::encodeName(options.lesson_path).toStdString());
        if (!read) {
            const QString reason = QString::fromStdString(read.status().message());
            return refuse(saved
                              ? QStringLiteral("--resume: the saved class's lesson: %1").arg(reason)
                              : reason,
                          2);
        }
        lesson = std::move(*read);
    }
    // mkpath also succeeds for a folder that is already there. Tested now, so that an unwritable
    // folder is found before the class is held and not after it.
    if (!options.results_dir.isEmpty() &&
        (!QDir().mkpath(options.results_dir) || !QFileInfo(options.results_dir).isWritable())) {
        return refuse(
            QStringLiteral("--results: cannot write to the folder '%1'").arg(options.results_dir),
            2);
    }

    // The signals must be blocked already: otherwise their default action would end the process
    // before the results are written. Non-blocking is needed by the read loop below, which runs
    // until nothing is left.
    const int signal_fd = signalfd(-1, &stop_signals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signal_fd < 0) {
        return refuse(QStringLiteral("cannot wait for signals"), 1);
    }
    // `lesson` is declared before the server and so is destroyed after it: the pointer stays good
    // for the server's whole life. It is null when no lesson path was set.
    classroom::ClassServer server(options, lesson ? &*lesson : nullptr);
    if (saved) {
        if (Status resumed = server.resume(*saved); !resumed) {
            ::close(signal_fd);
            return refuse(
                QStringLiteral("--resume: %1").arg(QString::fromStdString(resumed.message())), 2);
        }
    }
    if (Status listening = server.listen(); !listening) {
        ::close(signal_fd);
        return refuse(QString::fromStdString(listening.message()), 1);
    }
    QObject::connect(&server, &classroom::ClassServer::results_failed, [](const QString& reason) {
        print(stderr,
              QStringLiteral("morvika-class: writing the results failed: %1\n").arg(reason));
    });
    QObject::connect(&server, &classroom::ClassServer::save_failed, [](const QString& reason) {
        print(stderr, QStringLiteral("morvika-class: %1\n").arg(reason));
    });
    QObject::connect(&server, &classroom::ClassServer::debrief_failed,
                     [](const QString& trainee, const QString& reason) {
                         // Both values go in with one arg() call, so a trainee name that holds
                         // "%2" is printed as it is; with chained calls the reason would be put
                         // into the name.
                         print(stderr, QStringLiteral("morvika-class: the debrief of %1 could not "
                                                      "be written: %2\n")
                                           .arg(trainee, reason));
                     });
    QSocketNotifier notifier(signal_fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [signal_fd, &app] {
        signalfd_siginfo info{};
        // Takes every pending signal, so that SIGINT and SIGTERM together are handled in one go.
        // The read fails once the descriptor is empty, which ends the loop.
        while (::read(signal_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
        app.quit();
    });

    print(stdout, QStringLiteral("morvika-class: listening on %1:%2\n")
                      .arg(server.address().toString())
                      .arg(server.port()));
    for (const QHostAddress& host : classroom::trainee_hosts(server.address())) {
        print(stdout, QStringLiteral("Trainees open: http://%1:%2/\n")
                          .arg(classroom::url_host(host))
                          .arg(server.port()));
    }
    print(stdout, QStringLiteral("Code: %1\n").arg(server.code()));
    if (lesson) {
        print(stdout,
              QStringLiteral("Lesson: %1\n").arg(QString::fromStdString(lesson->title.english())));
    }
    if (saved) {
        print(stdout, QStringLiteral("Resumed %1 trainees from %2: they rejoin with their name "
                                     "and the code.\n")
                          .arg(saved->trainees.size())
                          .arg(options.resume_dir));
    }
    // Told at the start and only as a warning: the class runs on and its results are still
    // written.
    if (lesson && !options.results_dir.isEmpty() && server.debriefs().program().isEmpty()) {
        print(stderr, QStringLiteral("morvika-class: no debriefs will be written: the program "
                                     "'morvika' is not installed beside morvika-class\n"));
    }
    print(stdout, QStringLiteral("Ctrl+C ends the class and writes the results.\n"));

    app.exec();
    // Switched off before the descriptor is closed, so that the notifier does not go on watching a
    // closed number.
    notifier.setEnabled(false);
    ::close(signal_fd);
    server.stop();
    // Called without a results folder too; only the save and the wait for debriefs below are
    // skipped then.
    if (Status written = server.write_results(); !written) {
        return refuse(QStringLiteral("writing the results failed: %1")
                          .arg(QString::fromStdString(written.message())),
                      1);
    }
    if (options.results_dir.isEmpty()) {
        return 0;
    }
    // Saved as it ended too, so that the class can go on another day.
    if (Status saved_now = server.save(); !saved_now) {
        return refuse(QString::fromStdString(saved_now.message()), 1);
    }
    // Each debrief is bounded in time; a failed one has been told.
    server.wait_for_debriefs(classroom::Debriefs::kTimeoutMs + 5000);
    print(stdout, QStringLiteral("Results written to %1\n").arg(options.results_dir));
    return 0;
}
