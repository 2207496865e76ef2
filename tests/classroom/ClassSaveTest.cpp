// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A saved class brought back in the test's process, where the trainees
// themselves can be compared: the resumed trainee has the plant, alarms,
// commands, lesson notes and score of the one saved, through the text of
// class.resume; and it stays frozen until its trainee rejoins. What the
// teacher did comes back too: malfunctions given now and armed ahead, the
// teacher's freeze, the plant's own speed and the messages.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "classroom/ClassServer.h"
#include "lesson/Lesson.h"
#include "model/PlantValues.h"
#include "model/Snapshot.h"
#include "tests/classroom/ClassTestClient.h"

namespace {

using classroom::ClassServer;
using classtest::TestClient;

const QString kCode = QStringLiteral("8642");
constexpr int kSpeedX50 = 6;

QJsonObject command(const QString& text) {
    return {{QStringLiteral("type"), QStringLiteral("command")}, {QStringLiteral("text"), text}};
}

// `saved` written as class.resume and read back, as --resume reads it.
Result<classroom::SavedClass> through_the_file(const classroom::SavedClass& saved) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QLatin1String(classroom::kSaveFileName)));
    const std::string text = classroom::saved_class_text(saved);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size())) {
        return Status::error("cannot write the save");
    }
    file.close();
    return classroom::read_saved_class(dir.path());
}

Command command_of(const std::string& text) {
    Result<Command> parsed = parse_command(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? *parsed : Command{};
}

std::unique_ptr<ClassServer> class_server(const lesson::Lesson& lesson) {
    classroom::ClassOptions options;
    options.address = QHostAddress(QHostAddress::LocalHost);
    options.port = 0;
    options.code = kCode;
    options.speed_index = kSpeedX50;
    return std::make_unique<ClassServer>(options, &lesson);
}

// The shipped first-backflush lesson at x50: the trainee acknowledges
// F1-DIRTY and shelves nothing; saved while the backflush is under way, the
// class comes back, through the save's text, with every part of the trainee
// as it was.
TEST(ClassSave, AResumedTraineeIsTheSavedOne) {
    Result<lesson::Lesson> read = lesson::load_lesson(MORVIKA_DATA "/lessons/first-backflush.toml");
    ASSERT_TRUE(read.ok()) << read.status().message();
    const lesson::Lesson lesson = std::move(*read);
    std::unique_ptr<ClassServer> first = class_server(lesson);
    ASSERT_TRUE(first->listen().ok());
    TestClient anna(first->port());
    ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
    anna.send({{QStringLiteral("type"), QStringLiteral("start")}});
    // F1-DIRTY raised, then acknowledged.
    const auto dirty = [](const QJsonObject& alarms) {
        for (const QJsonValue alarm : alarms.value(QStringLiteral("alarms")).toArray()) {
            if (alarm[QStringLiteral("tag")].toString() == QStringLiteral("F1-DIRTY")) {
                return alarm[QStringLiteral("state")].toString();
            }
        }
        return QString();
    };
    std::optional<QJsonObject> alarms;
    do {
        alarms = anna.next(QStringLiteral("alarms"), 20000);
    } while (alarms && dirty(*alarms) != QStringLiteral("active"));
    ASSERT_TRUE(alarms);
    anna.send(command(QStringLiteral("ack:F1-DIRTY")));
    ASSERT_TRUE(anna.next(QStringLiteral("given")));
    const classroom::Trainee& saved = *first->trainees().at(0);
    const std::uint64_t acknowledged_at = saved.runner().step();
    ASSERT_TRUE(anna.next_state(
        [&](const QJsonObject&) { return saved.runner().step() > acknowledged_at + 100; }, 20000));
    ASSERT_FALSE(saved.ended());  // the lesson ends at 3:30, step 1050

    Result<classroom::SavedClass> text_read = [&] {
        // Through the file's text, as --resume reads it.
        QTemporaryDir dir;
        QFile file(dir.filePath(QLatin1String(classroom::kSaveFileName)));
        const std::string text = classroom::saved_class_text(first->saved_class());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size())) {
            return Result<classroom::SavedClass>(Status::error("cannot write the save"));
        }
        file.close();
        return classroom::read_saved_class(dir.path());
    }();
    ASSERT_TRUE(text_read.ok()) << text_read.status().message();
    std::unique_ptr<ClassServer> second = class_server(lesson);
    const Status resumed = second->resume(*text_read);
    ASSERT_TRUE(resumed.ok()) << resumed.message();
    ASSERT_EQ(second->trainees().size(), 1U);
    const classroom::Trainee& back = *second->trainees().at(0);

    EXPECT_EQ(back.name(), saved.name());
    EXPECT_EQ(back.token(), saved.token());
    EXPECT_EQ(back.file_stem(), saved.file_stem());
    EXPECT_EQ(back.runner().step(), saved.runner().step());
    for (const PlantValue& value : plant_values()) {
        EXPECT_EQ(value.get(back.runner().circuit()), value.get(saved.runner().circuit()))
            << value.name;
    }
    EXPECT_EQ(back.runner().alarms().statuses(), saved.runner().alarms().statuses());
    EXPECT_EQ(back.commands(), saved.commands());
    ASSERT_NE(back.lesson_run(), nullptr);
    EXPECT_EQ(back.lesson_run()->notes().size(), saved.lesson_run()->notes().size());
    const lesson::LessonResult now = saved.lesson_run()->result();
    const lesson::LessonResult then = back.lesson_run()->result();
    EXPECT_EQ(then.score, now.score);
    EXPECT_EQ(then.finished, now.finished);
    ASSERT_EQ(then.checks.size(), now.checks.size());
    for (std::size_t i = 0; i < now.checks.size(); ++i) {
        EXPECT_EQ(then.checks[i].deduction, now.checks[i].deduction) << now.checks[i].name;
        EXPECT_EQ(then.checks[i].figure, now.checks[i].figure) << now.checks[i].name;
    }
    EXPECT_EQ(back.held(), saved.held());
    EXPECT_FALSE(back.in_briefing());

    // Frozen until Anna rejoins: it does not step while the server runs.
    first.reset();
    ASSERT_TRUE(second->listen().ok());
    const std::uint64_t step = back.runner().step();
    TestClient bo(second->port());
    ASSERT_FALSE(bo.join(kCode, QStringLiteral("Bo")).isEmpty());
    bo.send({{QStringLiteral("type"), QStringLiteral("start")}});
    ASSERT_TRUE(bo.next_state(
        [](const QJsonObject& state) { return state.value(QStringLiteral("step")).toInt() > 50; },
        20000));
    EXPECT_EQ(back.runner().step(), step);
    TestClient again(second->port());
    ASSERT_FALSE(again.join(kCode, QStringLiteral("anna")).isEmpty());
    ASSERT_TRUE(
        again.next_state([&](const QJsonObject&) { return back.runner().step() > step; }, 20000));
}

// The teacher trips P1 while Anna reads her briefing, arms a leak of V3
// for 40 s later, freezes her plant once she has run past it, arms a stuck V2
// for a later step, sets her plant to x5 and sends two messages. The class
// saved then and brought back through the file's text has each of these:
// the commands with who gave them and whether they were armed, the armed
// one still due, the freeze, the speed and the messages; and both plants,
// run on to the lesson's end, end in the same state with the same score.
TEST(ClassSave, WhatTheTeacherDidComesBack) {
    Result<lesson::Lesson> read = lesson::load_lesson(MORVIKA_DATA "/lessons/first-backflush.toml");
    ASSERT_TRUE(read.ok()) << read.status().message();
    const lesson::Lesson lesson = std::move(*read);
    std::unique_ptr<ClassServer> first = class_server(lesson);
    ASSERT_TRUE(first->listen().ok());
    TestClient anna(first->port());
    const QString token = anna.join(kCode, QStringLiteral("Anna"));
    ASSERT_FALSE(token.isEmpty());
    classroom::Trainee& saved = *first->trainee(token);
    // The lesson starts at step 300, at 1:00, and ends at step 1050.
    const std::uint64_t start = saved.runner().step();
    const Status tripped =
        saved.give_instructor(command_of(std::to_string(start) + ":fail:P1:trip"));
    ASSERT_TRUE(tripped.ok()) << tripped.message();
    ASSERT_TRUE(
        saved.give_instructor(command_of(std::to_string(start + 200) + ":fail:V3:leak:0.3")).ok());
    saved.add_teacher_message(QStringLiteral("Watch the pump."));
    anna.send({{QStringLiteral("type"), QStringLiteral("start")}});
    ASSERT_TRUE(anna.next_state(
        [&](const QJsonObject&) { return saved.runner().step() > start + 300; }, 20000));
    saved.set_frozen(true);
    const std::uint64_t frozen_at = saved.runner().step();
    ASSERT_LT(frozen_at, 900U);  // the lesson ends at step 1050
    ASSERT_TRUE(
        saved.give_instructor(command_of(std::to_string(frozen_at + 100) + ":fail:V2:stuck")).ok());
    ASSERT_TRUE(saved.set_speed_index(4));
    saved.add_teacher_message(QStringLiteral("Now the valve."));
    ASSERT_EQ(saved.commands().size(), 3U);
    ASSERT_EQ(saved.given_live(), (std::vector<bool>{true, false, false}));

    Result<classroom::SavedClass> text_read = through_the_file(first->saved_class());
    ASSERT_TRUE(text_read.ok()) << text_read.status().message();
    std::unique_ptr<ClassServer> second = class_server(lesson);
    const Status resumed = second->resume(*text_read);
    ASSERT_TRUE(resumed.ok()) << resumed.message();
    classroom::Trainee& back = *second->trainee(token);

    EXPECT_EQ(back.commands(), saved.commands());
    for (const Command& given : back.commands()) {
        EXPECT_EQ(given.origin, Origin::instructor) << command_text(given);
    }
    EXPECT_EQ(back.given_live(), saved.given_live());
    EXPECT_EQ(back.runner().pending(), saved.runner().pending());
    ASSERT_EQ(back.runner().pending().size(), 1U);
    EXPECT_TRUE(back.frozen());
    EXPECT_EQ(back.speed_index(), 4);
    EXPECT_EQ(back.teacher_messages(), saved.teacher_messages());
    EXPECT_EQ(snapshot::to_text(back.runner().capture()),
              snapshot::to_text(saved.runner().capture()));

    // On to the end, side by side, out of the servers' ticks: nothing here
    // lets the event loop run.
    for (classroom::Trainee* trainee : {&saved, &back}) {
        trainee->set_connected(true);
        trainee->set_frozen(false);
        for (int ticks = 0; !trainee->ended() && ticks < 100000; ++ticks) {
            trainee->tick();
        }
        ASSERT_TRUE(trainee->ended());
    }
    EXPECT_EQ(snapshot::to_text(back.runner().capture()),
              snapshot::to_text(saved.runner().capture()));
    EXPECT_EQ(back.lesson_run()->result().score, saved.lesson_run()->result().score);
}

}  // namespace
