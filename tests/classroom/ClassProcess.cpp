// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/classroom/ClassProcess.h"

#include <signal.h>

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "tests/classroom/ClassTestClient.h"

namespace classtest {

// Runs the built morvika-class, morvika-sim and pdftotext as child processes and turns what they
// print or write into Qt strings and lists. The ClassProcess constructor starts the server and
// blocks until its port is known, end() stops it by signal, and the destructor kills what still
// runs. The free functions hold no state, and most tell failure by an empty result, so a test has
// to check for that first. The lesson written here gives two checks 50 points each against a pass
// mark of 80, so a check that scores nothing leaves at most 50 and the trainee fails.
QString write_lesson(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("start-the-cooling.toml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(R"(format = 1
title = "Start the cooling"
pass_mark = 80

[[check]]
name = "Pump started by 0:10"
weight = 50
kind = "action"
action = "open:P1"
by = "0:10"

[[check]]
name = "Cooling flow above 10 at the end"
weight = 50
kind = "end"
condition = "VX1.flode > 10 and P1.speed > 0.99"

[end]
at = "1:00"
)");
    return path;
}

ClassProcess::ClassProcess(const QStringList& arguments, const QString& folder) {
    // The folder has to be set before start(), as a running process keeps the one it was given.
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(QStringLiteral(MORVIKA_CLASS_PATH), arguments);
    process.waitForStarted(kWaitMs);
    // The start is told in several writes, the port first and the line on
    // how to end it last; a slow build (the sanitizers) can be read between
    // them, so the whole of it is waited for.
    static const QRegularExpression kListening(QStringLiteral("listening on [^ ]+:(\\d+)\\n"));
    // Waiting for this last line as well as the port leaves `out` with the whole start text.
    static const QByteArray kStarted("Ctrl+C ends the class");
    quint16 listening = 0;
    const bool started = QTest::qWaitFor(
        [&] {
            // Each read empties the pipe, so the pieces are joined and the pattern is tried on all
            // of them; a line cut between two reads still matches.
            out += process.readAllStandardOutput();
            const QRegularExpressionMatch match = kListening.match(QString::fromUtf8(out));
            if (match.hasMatch()) {
                listening = static_cast<quint16>(match.captured(1).toUInt());
            }
            // A program that exits at once, on a bad option for example, ends the wait early.
            return (listening != 0 && out.contains(kStarted)) ||
                   process.state() == QProcess::NotRunning;
        },
        kSlowWaitMs);
    // After a timeout the port stays 0 even if its line was read, so a test needs to check only
    // the port.
    if (started) {
        port = listening;
    }
}

ClassProcess::~ClassProcess() {
    // A test that fails halfway never reaches end(), and this keeps its server from outliving it.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

int ClassProcess::end(int signal, int ms) {
    ::kill(static_cast<pid_t>(process.processId()), signal);
    // A timeout and a death by the signal itself both give -1; only a program that handles the
    // signal and exits gives its own status.
    if (!process.waitForFinished(ms) || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process.exitCode();
}

QString ClassProcess::error_text() {
    // Reading drains the process's buffer, so the text is gathered in error_ and a later call
    // still returns the earlier lines.
    error_ += process.readAllStandardError();
    return QString::fromUtf8(error_);
}

QStringList csv_fields(const QString& line) {
    // One empty field to begin with, so an empty line gives one field and n commas outside quotes
    // give n + 1.
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // The doubled quote has to be tried before the single one: "Bo ""B""",7 gives the fields
        // Bo "B" and 7.
        if (quoted && c == QLatin1Char('"') && i + 1 < line.size() &&
            line[i + 1] == QLatin1Char('"')) {
            fields.back() += c;
            ++i;
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            fields.append(QString());
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

QStringList csv_lines(const QString& dir) {
    QFile csv(dir + QStringLiteral("/class.csv"));
    return csv.open(QIODevice::ReadOnly)
               ? QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
               : QStringList();
}

QString pdf_text(const QString& path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(kSlowWaitMs) || pdftotext.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

QStringList sim_score(const QString& lesson, const QString& solution) {
    QProcess sim;
    sim.start(QStringLiteral(MORVIKA_SIM_PATH),
              {QStringLiteral("--lesson"), lesson, QStringLiteral("--solution"), solution});
    if (!sim.waitForFinished(kSlowWaitMs)) {
        // The exit code is not looked at; a run without a score line counts as failed just below.
        return {};
    }
    const QRegularExpressionMatch score =
        QRegularExpression(QStringLiteral("Score: ([0-9.]+) %.*: (PASS|FAIL)"))
            .match(QString::fromUtf8(sim.readAllStandardOutput()));
    if (!score.hasMatch()) {
        return {};
    }
    return {score.captured(1), score.captured(2)};
}

}  // namespace classtest
