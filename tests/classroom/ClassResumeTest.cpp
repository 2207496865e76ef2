// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A class that crashed, brought back by the built morvika-class --resume:
// the trainees rejoin where the last save left them and go on, and what they
// did before and after the crash scores in the built morvika-sim as in
// class.csv. Folders that hold no class's save, or a broken one, are
// refused.
#include <signal.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "classroom/ClassSave.h"
#include "tests/classroom/ClassProcess.h"
#include "tests/classroom/ClassTestClient.h"

namespace {

using classtest::ClassProcess;
using classtest::csv_fields;
using classtest::kSlowWaitMs;
using classtest::TestClient;

const QString kCode = QStringLiteral("2468");

QJsonObject command(const QString& text) {
    return {{QStringLiteral("type"), QStringLiteral("command")}, {QStringLiteral("text"), text}};
}

QJsonObject read_json(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

bool write_text(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The saved trainee named `name` in the folder's class.resume; empty if none.
QJsonObject saved_trainee(const QString& dir, const QString& name) {
    const QJsonObject save =
        read_json(dir + QLatin1Char('/') + QLatin1String(classroom::kSaveFileName));
    for (const QJsonValue& trainee : save.value(QStringLiteral("trainees")).toArray()) {
        if (trainee.toObject().value(QStringLiteral("name")).toString() == name) {
            return trainee.toObject();
        }
    }
    return {};
}

std::uint64_t step_of(const QJsonObject& object) {
    return static_cast<std::uint64_t>(object.value(QStringLiteral("step")).toDouble(-1));
}

// Anna opens P1 in her briefing and Bo gives nothing; both start at x10. The
// server saves every second and is killed with SIGKILL once a save has both
// well under way. Brought back with --resume, each is at their saved step
// and frozen until they rejoin: Anna by her kept token, Bo, rejoining later,
// by his name and the code. Bo then opens P1, late; both run to the
// lesson's end. Each solution holds the commands from before the crash and
// after it, and replays in morvika-sim to the score in class.csv.
TEST(ClassResume, AKilledClassResumesAndScoresAsTheSimulator) {
    QTemporaryDir results;
    QTemporaryDir lessons;
    const QString lesson_file = classtest::write_lesson(lessons);
    ASSERT_FALSE(lesson_file.isEmpty());
    const QString anna = QStringLiteral("Anna");
    const QString bo = QStringLiteral("Bo Öberg");
    QString anna_token;
    QString bo_token;
    std::uint64_t anna_saved = 0;
    std::uint64_t bo_saved = 0;
    {
        ClassProcess server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                             QStringLiteral("--code"), kCode, QStringLiteral("--lesson"),
                             lesson_file, QStringLiteral("--speed"), QStringLiteral("10"),
                             QStringLiteral("--results"), results.path(),
                             QStringLiteral("--save-every"), QStringLiteral("1")});
        ASSERT_NE(server.port, 0) << server.error_text().toStdString();
        TestClient a(server.port);
        TestClient b(server.port);
        anna_token = a.join(kCode, anna);
        bo_token = b.join(kCode, bo);
        ASSERT_FALSE(anna_token.isEmpty());
        ASSERT_FALSE(bo_token.isEmpty());
        a.send(command(QStringLiteral("open:P1")));
        ASSERT_TRUE(a.next(QStringLiteral("given")));
        for (TestClient* client : {&a, &b}) {
            client->send({{QStringLiteral("type"), QStringLiteral("start")}});
        }
        // A save with both past 0:10 (step 50, so that Bo's pump comes
        // late) and Anna's command in it; the lesson ends at step 300.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QJsonObject saved_a = saved_trainee(results.path(), anna);
                const QJsonObject saved_b = saved_trainee(results.path(), bo);
                return step_of(saved_a) >= 60 && step_of(saved_b) >= 60 &&
                       saved_a.value(QStringLiteral("commands")).toArray().size() == 1;
            },
            kSlowWaitMs));
        ASSERT_EQ(server.end(SIGKILL), -1);  // killed: no results written at the end
    }
    const QJsonObject saved_a = saved_trainee(results.path(), anna);
    const QJsonObject saved_b = saved_trainee(results.path(), bo);
    anna_saved = step_of(saved_a);
    bo_saved = step_of(saved_b);
    ASSERT_LT(anna_saved, 300U);
    ASSERT_LT(bo_saved, 300U);

    ClassProcess server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                         QStringLiteral("--resume"), results.path()});
    ASSERT_NE(server.port, 0) << server.error_text().toStdString();
    EXPECT_TRUE(server.out.contains("Code: 2468")) << server.out.toStdString();
    EXPECT_TRUE(server.out.contains("Resumed 2 trainees")) << server.out.toStdString();

    TestClient a(server.port);
    a.send({{QStringLiteral("type"), QStringLiteral("rejoin")},
            {QStringLiteral("token"), anna_token}});
    const std::optional<QJsonObject> joined = a.next(QStringLiteral("joined"));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->value(QStringLiteral("token")).toString(), anna_token);
    const std::optional<QJsonObject> first = a.next(QStringLiteral("state"));
    ASSERT_TRUE(first);
    EXPECT_EQ(step_of(*first), anna_saved);
    // Bo's plant stays frozen while Anna's runs on.
    ASSERT_TRUE(a.next_state(
        [&](const QJsonObject& state) { return step_of(state) >= anna_saved + 20; }, kSlowWaitMs));
    TestClient b(server.port);
    EXPECT_EQ(b.join(kCode, bo), bo_token);
    const std::optional<QJsonObject> bo_first = b.next(QStringLiteral("state"));
    ASSERT_TRUE(bo_first);
    EXPECT_EQ(step_of(*bo_first), bo_saved);
    b.send(command(QStringLiteral("open:P1")));
    const std::optional<QJsonObject> given = b.next(QStringLiteral("given"));
    ASSERT_TRUE(given);
    const std::uint64_t bo_command_step = step_of(*given);
    EXPECT_GE(bo_command_step, bo_saved);
    for (TestClient* client : {&a, &b}) {
        ASSERT_TRUE(client->next(QStringLiteral("end"), kSlowWaitMs));
    }
    EXPECT_EQ(server.terminate(), 0) << server.error_text().toStdString();

    const QStringList lines = classtest::csv_lines(results.path());
    ASSERT_EQ(lines.size(), 3);
    std::map<QString, QStringList> rows;
    for (qsizetype row = 1; row < lines.size(); ++row) {
        const QStringList fields = csv_fields(lines[row]);
        rows[fields[0]] = fields;
    }
    ASSERT_EQ(rows.count(anna), 1U);
    ASSERT_EQ(rows.count(bo), 1U);
    // The solutions keep the commands from before the crash and after.
    QFile anna_solution(results.filePath(rows[anna][1]));
    QFile bo_solution(results.filePath(rows[bo][1]));
    ASSERT_TRUE(anna_solution.open(QIODevice::ReadOnly));
    ASSERT_TRUE(bo_solution.open(QIODevice::ReadOnly));
    EXPECT_TRUE(anna_solution.readAll().contains("\n0:open:P1\n"));
    EXPECT_TRUE(bo_solution.readAll().contains(
        QByteArray::number(static_cast<qulonglong>(bo_command_step)) + ":open:P1\n"));
    for (const auto& [name, fields] : rows) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(fields[3], QStringLiteral("300"));
        EXPECT_EQ(classtest::sim_score(fields[2], results.filePath(fields[1])),
                  QStringList({fields[4], fields[5]}));
        const QString pdf = results.filePath(
            QString(fields[1]).replace(QStringLiteral(".solution"), QStringLiteral(".pdf")));
        EXPECT_TRUE(classtest::pdf_text(pdf).contains(QStringLiteral("Trainee: ") + name));
    }
    EXPECT_EQ(rows[anna][5], QStringLiteral("PASS"));
    // Bo's pump came after 0:10: he lost points on it, so the two differ.
    EXPECT_NE(rows[bo][4], rows[anna][4]);
}

// What --resume refuses, each with status 2 and its reason: a folder that
// holds no save, a file that is no class's save, a save broken in a field,
// one whose commands do not reach its snapshot, a lesson that has changed or
// is gone, and --lesson beside --resume.
TEST(ClassResume, BrokenOrForeignFoldersAreRefused) {
    QTemporaryDir lessons;
    const QString lesson_file = classtest::write_lesson(lessons);
    ASSERT_FALSE(lesson_file.isEmpty());
    // A real save to break: one trainee with a command, by the server's end.
    QTemporaryDir made;
    {
        ClassProcess server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                             QStringLiteral("--code"), kCode, QStringLiteral("--lesson"),
                             lesson_file, QStringLiteral("--results"), made.path()});
        ASSERT_NE(server.port, 0);
        TestClient a(server.port);
        ASSERT_FALSE(a.join(kCode, QStringLiteral("Anna")).isEmpty());
        a.send(command(QStringLiteral("open:P1")));
        ASSERT_TRUE(a.next(QStringLiteral("given")));
        ASSERT_EQ(server.terminate(), 0) << server.error_text().toStdString();
    }
    QFile saved_file(made.filePath(QLatin1String(classroom::kSaveFileName)));
    ASSERT_TRUE(saved_file.open(QIODevice::ReadOnly));
    const QByteArray save = saved_file.readAll();
    ASSERT_TRUE(save.contains("\"0:open:P1\"")) << save.toStdString();

    struct Case {
        const char* what;
        std::function<bool(const QString& dir)> make;  // breaks a copy of the save in dir
        const char* reason;
        QStringList more = {};
    };
    const auto replacing = [&save](const char* from, const char* to) {
        return [&save, from, to](const QString& dir) {
            QByteArray broken = save;
            return broken.contains(from) &&
                   write_text(dir + QStringLiteral("/class.resume"), broken.replace(from, to));
        };
    };
    const Case cases[] = {
        {"an empty folder", [](const QString&) { return true; }, "holds no saved class"},
        {"not JSON",
         [](const QString& dir) { return write_text(dir + QStringLiteral("/class.resume"), "x"); },
         "not a class's save"},
        {"another format", replacing("morvika-class-resume", "morvika-snapshot"),
         "not a class's save"},
        {"a later version", replacing("\"version\": 1", "\"version\": 7"), "unknown version"},
        {"a file name leaving the folder", replacing("\"file\": \"Anna\"", "\"file\": \"../Anna\""),
         "not a safe file name"},
        {"a name with a line end", replacing("\"name\": \"Anna\"", "\"name\": \"An\\nna\""),
         "does not show"},
        {"a broken command", replacing("\"0:open:P1\"", "\"0:open:P9\""), "P9"},
        {"commands that do not reach the snapshot", replacing("\"0:open:P1\"", ""),
         "do not bring the plant to the saved snapshot"},
        {"a changed lesson",
         [&](const QString& dir) {
             QFile lesson(lesson_file);
             return write_text(dir + QStringLiteral("/class.resume"), save) &&
                    lesson.open(QIODevice::Append) && lesson.write("\n# changed\n") > 0;
         },
         "has changed since the class was saved"},
        {"a lesson gone",
         [&](const QString& dir) {
             return write_text(dir + QStringLiteral("/class.resume"), save) &&
                    QFile::remove(lesson_file);
         },
         "the saved class's lesson"},
        {"--lesson beside --resume",
         [&](const QString& dir) {
             return write_text(dir + QStringLiteral("/class.resume"), save);
         },
         "--lesson",
         {QStringLiteral("--lesson"), lesson_file}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        QTemporaryDir dir;
        ASSERT_TRUE(test.make(dir.path()));
        QProcess process;
        process.start(QStringLiteral(MORVIKA_CLASS_PATH),
                      QStringList({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                   QStringLiteral("--resume"), dir.path()}) +
                          test.more);
        ASSERT_TRUE(process.waitForFinished(kSlowWaitMs));
        const QString error = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 2) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(test.reason))) << error.toStdString();
    }
}

}  // namespace
