// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The README's examples of a class, run as written, in order, in one folder
// laid out as the source tree with its build: the server started on the
// shipped lesson (on a free port of the loopback rather than port 8420 of
// every interface), a trainee joining and giving a command, the end by
// SIGTERM; the loop that replays the solutions in morvika-sim; and the class
// brought back with --resume.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/classroom/ClassProcess.h"
#include "tests/classroom/ClassTestClient.h"

namespace {

using classtest::ClassProcess;
using classtest::TestClient;

// The ```sh blocks of the README's section "Teaching a class".
QStringList class_examples() {
    QFile file(QStringLiteral(MORVIKA_README));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString readme = QString::fromUtf8(file.readAll());
    const qsizetype start = readme.indexOf(QStringLiteral("\n## Teaching a class\n"));
    const QString section =
        readme.mid(start, readme.indexOf(QStringLiteral("\n## "), start + 1) - start);
    QStringList blocks;
    static const QRegularExpression kBlock(QStringLiteral("\n```sh\n(.*?)\n```\n"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (QRegularExpressionMatchIterator m = kBlock.globalMatch(section); m.hasNext();) {
        blocks.append(m.next().captured(1));
    }
    return blocks;
}

TEST(ClassReadme, TheClassExamplesWorkAsWritten) {
    const QStringList examples = class_examples();
    // Starting, replaying the solutions, resuming; a new one is run too.
    ASSERT_GE(examples.size(), 3);
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("build/classroom")) &&
                root.mkpath(QStringLiteral("build/sim")));
    ASSERT_TRUE(QFile::link(QStringLiteral(MORVIKA_SIM_PATH),
                            root.filePath(QStringLiteral("build/sim/morvika-sim"))));
    ASSERT_TRUE(QFile::link(QStringLiteral(MORVIKA_DATA), root.filePath(QStringLiteral("data"))));
    const QString prefix = QStringLiteral("build/classroom/morvika-class ");
    bool joined = false;
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        if (!example.startsWith(prefix)) {
            QProcess shell;
            shell.setWorkingDirectory(dir.path());
            shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), example});
            ASSERT_TRUE(shell.waitForFinished(classtest::kSlowWaitMs));
            // morvika-sim's status: 0 for a lesson passed, 3 for one failed.
            EXPECT_TRUE(shell.exitCode() == 0 || shell.exitCode() == 3)
                << shell.exitCode() << shell.readAllStandardError().toStdString();
            EXPECT_TRUE(shell.readAllStandardOutput().contains("Score: "));
            continue;
        }
        ASSERT_FALSE(example.contains(QLatin1Char('\n')));
        QStringList arguments = example.mid(prefix.size()).split(QLatin1Char(' '));
        arguments << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0")
                  << QStringLiteral("--code") << QStringLiteral("1357");
        ClassProcess server(arguments, dir.path());
        ASSERT_NE(server.port, 0) << server.error_text().toStdString();
        TestClient client(server.port);
        if (!joined) {
            ASSERT_FALSE(client.join(QStringLiteral("1357"), QStringLiteral("Ada")).isEmpty());
            client.send({{QStringLiteral("type"), QStringLiteral("command")},
                         {QStringLiteral("text"), QStringLiteral("open:P1")}});
            ASSERT_TRUE(client.next(QStringLiteral("given")));
            joined = true;
        } else {
            // Brought back: Ada is there, and her name and the code find her.
            EXPECT_TRUE(server.out.contains("Resumed 1 trainees")) << server.out.toStdString();
            EXPECT_FALSE(client.join(QStringLiteral("1357"), QStringLiteral("Ada")).isEmpty());
        }
        EXPECT_EQ(server.terminate(), 0) << server.error_text().toStdString();
        EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("class-results/Ada.solution"))));
        EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("class-results/Ada.pdf"))))
            << server.error_text().toStdString();
    }
}

}  // namespace
