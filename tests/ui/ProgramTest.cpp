// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program itself, started in a temporary working directory on
// the offscreen platform and ended by a signal.

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Bytes of a file, or a marker when it cannot be read.
QByteArray read_bytes(const QString& path) {
    QFile fil(path);
    return fil.open(QIODevice::ReadOnly) ? fil.readAll() : QByteArray("<unreadable>");
}

// The program started in `katalog` on the offscreen platform, with the
// program's own arguments `argument`; `i_barnet` runs in the child just
// before the program is loaded.
void start_program(QProcess& program, const QString& katalog, const QStringList& argument = {},
                   const std::function<void()>& i_barnet = {}) {
    program.setWorkingDirectory(katalog);
    QProcessEnvironment miljo = QProcessEnvironment::systemEnvironment();
    miljo.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Were the arguments handed to Qt, "-platform xcb" would fail without a
    // display.
    miljo.remove(QStringLiteral("DISPLAY"));
    miljo.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(miljo);
    if (i_barnet) {
        program.setChildProcessModifier(i_barnet);
    }
    program.start(QStringLiteral(MORVIKA_PROGRAM), argument);
}

// Ends our own running child with `signal` and waits for it.
bool end_with_signal(QProcess& program, int signal) {
    // Signal only our own child while it runs: a pid of 0 would reach the
    // whole process group.
    const qint64 pid = program.processId();
    return pid > 0 && ::kill(static_cast<pid_t>(pid), signal) == 0 && program.waitForFinished(5000);
}

}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT

  private slots:
    void starts_empties_the_log_and_ends_cleanly_data();
    void starts_empties_the_log_and_ends_cleanly();
    void log_never_takes_the_place_of_a_closed_standard_stream_data();
    void log_never_takes_the_place_of_a_closed_standard_stream();
};

void ProgramTest::starts_empties_the_log_and_ends_cleanly_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("logg_ar_katalog");  // the log cannot be created

    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("log cannot be written") << int(SIGTERM) << true;
}

void ProgramTest::starts_empties_the_log_and_ends_cleanly() {
    QFETCH(int, signal);
    QFETCH(bool, logg_ar_katalog);

    QTemporaryDir katalog;
    const QString logg = katalog.filePath(QStringLiteral("morvika.log"));
    if (logg_ar_katalog) {
        QVERIFY(QDir(katalog.path()).mkdir(QStringLiteral("morvika.log")));
    } else {
        QFile gammal(logg);
        QVERIFY(gammal.open(QIODevice::WriteOnly));
        gammal.write("Ventil V1 st\xE4ngd 01/01/99  00:00:00\r\n");
    }

    QProcess program;
    start_program(program, katalog.path(),
                  {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--okand"),
                   QStringLiteral("morvika.log")});
    QVERIFY(program.waitForStarted());

    if (logg_ar_katalog) {
        QVERIFY(QFileInfo(logg).isDir());
    } else {
        QTRY_COMPARE(read_bytes(logg), QByteArray());
    }
    // Still running after several ticks. (waitForFinished also gives false
    // for a crash, so the state decides.)
    program.waitForFinished(1200);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());

    QVERIFY(end_with_signal(program, signal));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    if (!logg_ar_katalog) {
        QCOMPARE(read_bytes(logg), QByteArray());
    }
}

void ProgramTest::log_never_takes_the_place_of_a_closed_standard_stream_data() {
    QTest::addColumn<int>("stangd");  // the descriptor closed at the start

    QTest::newRow("stdout closed") << int(STDOUT_FILENO);
    QTest::newRow("stderr closed") << int(STDERR_FILENO);
}

// Started with stdout or stderr closed, the program keeps that descriptor
// on /dev/null: the log file opened next never takes its place, and no
// warning of the toolkit lands in the log.
void ProgramTest::log_never_takes_the_place_of_a_closed_standard_stream() {
    QFETCH(int, stangd);

    QTemporaryDir katalog;
    const QString logg = katalog.filePath(QStringLiteral("morvika.log"));
    QProcess program;
    start_program(program, katalog.path(), {}, [stangd] { ::close(stangd); });
    QVERIFY(program.waitForStarted());
    program.waitForFinished(1200);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());

    const QString fd = QStringLiteral("/proc/%1/fd/%2").arg(program.processId()).arg(stangd);
    QCOMPARE(QFileInfo(fd).symLinkTarget(), QStringLiteral("/dev/null"));
    QVERIFY(QFileInfo::exists(logg));
    QVERIFY(end_with_signal(program, SIGTERM));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(read_bytes(logg), QByteArray());
}

int run_program_test(int argc, char** argv) {
    ProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProgramTest.moc"
