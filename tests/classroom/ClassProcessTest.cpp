// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built morvika-class as a teacher runs it: its options, its port, its
// end on SIGTERM, and its results, replayed by the built morvika-sim.
#include <signal.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <vector>

#include "classroom/Results.h"
#include "tests/classroom/ClassProcess.h"
#include "tests/classroom/ClassTestClient.h"

namespace {

using classroom::file_stem;
using classtest::ClassProcess;
using classtest::csv_fields;
using classtest::TestClient;
using classtest::write_lesson;

// Two trainees take the lesson at x50, one starting the pump at once, one
// doing nothing; their lessons end, the server is ended with SIGTERM, and
// each trainee's solution gives in morvika-sim the score class.csv holds.
TEST(ClassProcess, ResultsReplayToTheSameScoreInTheSimulator) {
    QTemporaryDir results;
    QTemporaryDir lessons;
    const QString lesson_file = write_lesson(lessons);
    ASSERT_FALSE(lesson_file.isEmpty());
    ASSERT_TRUE(results.isValid());
    ClassProcess server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--code"), QStringLiteral("2468"),
                         QStringLiteral("--lesson"), lesson_file, QStringLiteral("--speed"),
                         QStringLiteral("50"), QStringLiteral("--results"), results.path()});
    ASSERT_NE(server.port, 0) << server.process.readAllStandardError().toStdString();
    const QString names[] = {QStringLiteral("Anna, \"the pump\""), QStringLiteral("=Bo")};
    std::vector<std::unique_ptr<TestClient>> clients;
    for (const QString& name : names) {
        clients.push_back(std::make_unique<TestClient>(server.port));
        ASSERT_FALSE(clients.back()->join(QStringLiteral("2468"), name).isEmpty());
    }
    clients[0]->send({{QStringLiteral("type"), QStringLiteral("command")},
                      {QStringLiteral("text"), QStringLiteral("open:P1")}});
    ASSERT_TRUE(clients[0]->next(QStringLiteral("given")));
    for (auto& client : clients) {
        client->send({{QStringLiteral("type"), QStringLiteral("start")}});
    }
    for (auto& client : clients) {
        ASSERT_TRUE(client->next(QStringLiteral("end"), 15000));
    }
    // Written when each lesson ended: class.csv and the trainee's solution.
    const auto read_csv = [&results] {
        QFile csv(results.filePath(QStringLiteral("class.csv")));
        return csv.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    };
    const QStringList at_end = read_csv();
    ASSERT_EQ(at_end.size(), 3);
    // The six columns of every row, then one for each of the lesson's checks.
    const qsizetype columns = csv_fields(at_end[0]).size();
    ASSERT_GT(columns, 6);
    for (qsizetype row = 1; row < at_end.size(); ++row) {
        const QStringList fields = csv_fields(at_end[row]);
        ASSERT_EQ(fields.size(), columns);
        EXPECT_NE(fields[5], QStringLiteral("unfinished"));
        EXPECT_TRUE(QFile::exists(results.filePath(fields[1]))) << fields[1].toStdString();
    }
    // The debriefs, written in the background beside the solutions, name
    // the trainee (as given, the formula's sign too) and the lesson.
    for (const QString& name : names) {
        QString pdf = file_stem(name, {}) + QStringLiteral(".pdf");
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(results.filePath(pdf)); },
                                    classtest::kSlowWaitMs))
            << pdf.toStdString() << server.error_text().toStdString();
        const QString text = classtest::pdf_text(results.filePath(pdf));
        EXPECT_TRUE(text.contains(QStringLiteral("Trainee: ") + name)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Start the cooling"))) << text.toStdString();
    }
    // And again at the server's end.
    EXPECT_EQ(server.terminate(), 0) << server.process.readAllStandardError().toStdString();

    const QStringList lines = read_csv();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(
        csv_fields(lines[0]),
        QStringList({QStringLiteral("trainee"), QStringLiteral("solution"),
                     QStringLiteral("lesson"), QStringLiteral("step"), QStringLiteral("score"),
                     QStringLiteral("verdict"), QStringLiteral("Pump started by 0:10"),
                     QStringLiteral("Cooling flow above 10 at the end")}));
    std::map<QString, QString> verdicts;
    for (qsizetype row = 1; row < lines.size(); ++row) {
        const QStringList fields = csv_fields(lines[row]);
        ASSERT_EQ(fields.size(), columns) << lines[row].toStdString();
        SCOPED_TRACE(fields[0].toStdString());
        EXPECT_EQ(fields[2], lesson_file);
        EXPECT_EQ(fields[3], QStringLiteral("300"));  // the lesson ends at 1:00
        verdicts[fields[0]] = fields[5];
        QProcess sim;
        sim.start(QStringLiteral(MORVIKA_SIM_PATH),
                  {QStringLiteral("--lesson"), fields[2], QStringLiteral("--solution"),
                   results.filePath(fields[1])});
        ASSERT_TRUE(sim.waitForFinished(30000));
        const QString report = QString::fromUtf8(sim.readAllStandardOutput());
        const QRegularExpressionMatch score =
            QRegularExpression(QStringLiteral("Score: ([0-9.]+) %.*: (PASS|FAIL)")).match(report);
        ASSERT_TRUE(score.hasMatch())
            << report.toStdString() << sim.readAllStandardError().toStdString();
        EXPECT_EQ(score.captured(1), fields[4]) << report.toStdString();
        EXPECT_EQ(score.captured(2), fields[5]);
    }
    // The names come back as given (a formula's sign kept from acting).
    EXPECT_EQ(verdicts[names[0]], QStringLiteral("PASS"));
    EXPECT_EQ(verdicts[QLatin1Char('\'') + names[1]], QStringLiteral("FAIL"));
}

TEST(ClassProcess, BadOptionsExit2AndABusyPortExits1) {
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{QStringLiteral("--speed"), QStringLiteral("3")}, "--speed"},
        {{QStringLiteral("--listen"), QStringLiteral("nowhere:80")}, "--listen"},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:70000")}, "--listen"},
        {{QStringLiteral("--code"), QStringLiteral("12")}, "--code"},
        {{QStringLiteral("--code"), QStringLiteral("12 34")}, "--code"},
        {{QStringLiteral("--lesson"), QStringLiteral("/no/such/lesson.toml")}, "lesson.toml"},
        {{QStringLiteral("--lesson")}, "--lesson"},
        {{QStringLiteral("--frobnicate")}, "--frobnicate"},
        {{QStringLiteral("--save-every"), QStringLiteral("30")}, "needs --results"},
        {{QStringLiteral("--results"), QStringLiteral("/tmp"), QStringLiteral("--save-every"),
          QStringLiteral("0")},
         "--save-every"},
        {{QStringLiteral("--resume"), QStringLiteral("")}, "--resume"},
        {{QStringLiteral("--code"), QStringLiteral("1234"), QStringLiteral("--code"),
          QStringLiteral("5678")},
         "twice"},
    };
    for (const auto& test : cases) {
        QProcess process;
        process.start(QStringLiteral(MORVIKA_CLASS_PATH), test.arguments);
        ASSERT_TRUE(process.waitForFinished(classtest::kWaitMs));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 2) << test.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(test.reason))) << err.toStdString();
    }

    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    QProcess process;
    process.start(
        QStringLiteral(MORVIKA_CLASS_PATH),
        {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(busy.serverPort())});
    ASSERT_TRUE(process.waitForFinished(classtest::kWaitMs));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("cannot listen"));
}

TEST(ClassProcess, SigtermEndsAClassWithNobodyInIt) {
    QTemporaryDir results;
    ClassProcess server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--results"), results.filePath(QStringLiteral("new"))});
    ASSERT_NE(server.port, 0);
    EXPECT_EQ(server.terminate(), 0);
    QFile csv(results.filePath(QStringLiteral("new/class.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), QByteArray("trainee,solution,lesson,step,score,verdict\n"));
}

}  // namespace

namespace {

// A debrief that cannot be written (a folder stands where its PDF would) is
// told on the standard error, with the trainee's name and the reason, when
// the lesson ends and again at the server's end; the class goes on, and the
// exit status stays 0. Each debrief is in its trainee's language.
TEST(ClassProcess, ADebriefThatCannotBeWrittenIsToldAndTheClassGoesOn) {
    QTemporaryDir results;
    QTemporaryDir lessons;
    const QString lesson_file = write_lesson(lessons);
    ASSERT_FALSE(lesson_file.isEmpty());
    ASSERT_TRUE(QDir(results.path()).mkdir(QStringLiteral("Cy.pdf")));
    ClassProcess server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--code"), QStringLiteral("2468"),
                         QStringLiteral("--lesson"), lesson_file, QStringLiteral("--speed"),
                         QStringLiteral("50"), QStringLiteral("--results"), results.path()});
    ASSERT_NE(server.port, 0) << server.error_text().toStdString();
    TestClient cy(server.port);
    ASSERT_FALSE(cy.join(QStringLiteral("2468"), QStringLiteral("Cy")).isEmpty());
    cy.send({{QStringLiteral("type"), QStringLiteral("start")}});
    ASSERT_TRUE(cy.next(QStringLiteral("end"), classtest::kSlowWaitMs));
    const QString told = QStringLiteral("the debrief of Cy could not be written: ");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.error_text().contains(told); }, classtest::kSlowWaitMs))
        << server.error_text().toStdString();
    EXPECT_TRUE(server.error_text().contains(QStringLiteral("Cy.pdf")))
        << server.error_text().toStdString();
    // The class goes on: another trainee joins and runs, in Swedish.
    TestClient dag(server.port);
    dag.send({{QStringLiteral("type"), QStringLiteral("join")},
              {QStringLiteral("code"), QStringLiteral("2468")},
              {QStringLiteral("name"), QStringLiteral("Dag")},
              {QStringLiteral("language"), QStringLiteral("sv")}});
    ASSERT_TRUE(dag.next(QStringLiteral("joined")));
    dag.send({{QStringLiteral("type"), QStringLiteral("start")}});
    ASSERT_TRUE(dag.next_state(
        [](const QJsonObject& state) { return state.value(QStringLiteral("step")).toInt() > 0; }));
    EXPECT_EQ(server.terminate(), 0);
    EXPECT_EQ(server.error_text().count(told), 2) << server.error_text().toStdString();
    // Dag's debrief, written at the end, is in his language.
    const QString swedish = classtest::pdf_text(results.filePath(QStringLiteral("Dag.pdf")));
    EXPECT_TRUE(swedish.contains(QStringLiteral("Elev: Dag"))) << swedish.toStdString();
}

}  // namespace
