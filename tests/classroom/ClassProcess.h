// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built morvika-class as a teacher runs it, for the tests: started with
// its options, its port read from what it prints, ended by a signal; and
// what the tests read of its results (CSV lines, PDFs, the simulator's
// score of a solution).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace classtest {

// How long a test waits for a debrief, a lesson's end or the server's.
inline constexpr int kSlowWaitMs = 60000;

// A lesson of its own for these tests, so that they do not follow the
// README's example as it changes: the pump started by 0:10, the cooling
// flow up at the end, at 1:00. Its path, empty if it cannot be written.
QString write_lesson(const QTemporaryDir& dir);

// morvika-class started with `arguments`; its port once it listens.
struct ClassProcess {
    QProcess process;
    quint16 port = 0;
    QByteArray out;  // what it printed to stdout while starting

    // In the folder `folder` when one is given.
    explicit ClassProcess(const QStringList& arguments, const QString& folder = {});
    ~ClassProcess();
    ClassProcess(const ClassProcess&) = delete;
    ClassProcess& operator=(const ClassProcess&) = delete;
    // Sends `signal` and waits for the end; the exit status, -1 if it did
    // not end by itself.
    int end(int signal, int ms = kSlowWaitMs);
    // SIGTERM, as the teacher's Ctrl+C.
    int terminate() { return end(15); }
    // Its standard error so far, kept.
    QString error_text();

  private:
    QByteArray error_;
};

// The fields of one CSV line, quotes undone.
QStringList csv_fields(const QString& line);
// class.csv's lines in `dir`; none if it cannot be read.
QStringList csv_lines(const QString& dir);

// The text pdftotext reads from the PDF `path`; empty if it cannot.
QString pdf_text(const QString& path);

// What the built morvika-sim makes of `solution` on `lesson`: the score as
// it prints it and the verdict, e.g. {"62.5", "FAIL"}; empty if it failed.
QStringList sim_score(const QString& lesson, const QString& solution);

}  // namespace classtest
