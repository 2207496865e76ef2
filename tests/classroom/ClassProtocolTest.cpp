// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class server's protocol through real connections on the loopback: the
// server in the test's process, so that the test can look at the trainees'
// plants themselves, and Qt's WebSocket client as the trainee's.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "classroom/ClassServer.h"
#include "lesson/Lesson.h"
#include "model/PlantValues.h"
#include "tests/classroom/ClassTestClient.h"
#include "tests/classroom/LoopbackClass.h"

namespace {

using classroom::ClassServer;
using classtest::TestClient;

// Checks the class server from both ends of a connection: what a client is told, and what became
// of the trainee's plant in the server. Each test makes a Class, connects clients to its port and
// reads the replies, then looks at c.trainee(n), where n follows the order of joining. Without a
// lesson a plant runs as soon as its trainee has joined; with one it stands until the client sends
// "start". The plant makes 5 steps for each second of its own time, which the expected step
// numbers rest on. Pauses use QTest::qWait and not a plain sleep, so that the event loop goes on.
const QString kCode = QStringLiteral("4321");
// An index among the speeds and not the factor itself: 4 picks x5, where 10 s of plant time pass
// in 2 s.
constexpr int kSpeedX5 = 4;

// A message with nothing but its type, such as "start"; an unknown type can be sent the same way.
QJsonObject message(const char* type) {
    return {{QStringLiteral("type"), QLatin1String(type)}};
}

// The text goes without a step, since the server adds the one at which it takes the command and
// refuses a text that brings its own.
QJsonObject command(const QString& text) {
    return {{QStringLiteral("type"), QStringLiteral("command")}, {QStringLiteral("text"), text}};
}

// An empty lesson path stands for a class without a lesson. The default speed suits tests that
// hold the plant or never look at its time; those that wait for the plant to move pass kSpeedX5.
struct Class : classtest::LoopbackClass {
    explicit Class(bool with_lesson, int speed_index = lesson::kNormalSpeed,
                   const std::string& lesson_path = MORVIKA_EXAMPLE "/start-the-cooling.toml")
        : LoopbackClass(kCode, with_lesson ? lesson_path : std::string(), speed_index) {}
};

// Everything of a trainee's plant a refused message must leave as it was.
struct PlantNow {
    std::uint64_t step = 0;
    std::vector<double> values;
    std::size_t commands = 0;
    // Compares the doubles exactly, which works because a plant that makes no step has no reason
    // to change even the last digit.
    bool operator==(const PlantNow&) const = default;
};

// Reads the values in the order of plant_values(), so two snapshots compare value by value. They
// can be equal only while the plant is held, as a running one moves on between them.
PlantNow plant_now(const classroom::Trainee& trainee) {
    PlantNow now{trainee.runner().step(), {}, trainee.commands().size()};
    for (const PlantValue& value : plant_values()) {
        now.values.push_back(value.get(trainee.runner().circuit()));
    }
    return now;
}

// Follows one trainee from joining through the briefing and the start to two commands, and ends
// with what the server keeps of them.
TEST(ClassProtocol, JoinStartAndCommandsShowInTheState) {
    Class c(true, kSpeedX5);
    TestClient anna(c.port());
    ASSERT_TRUE(anna.connected());
    const QString token = anna.join(kCode, QStringLiteral("Anna"));
    ASSERT_EQ(token.size(), 32) << token.toStdString();
    const std::optional<QJsonObject> briefing = anna.next(QStringLiteral("briefing"));
    ASSERT_TRUE(briefing);
    EXPECT_EQ(briefing->value(QStringLiteral("title")).toString(),
              QStringLiteral("Start the cooling"));
    const std::optional<QJsonObject> first = anna.next(QStringLiteral("state"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->value(QStringLiteral("running")).toBool());
    // Every value with a CSV column is in the state.
    EXPECT_EQ(first->value(QStringLiteral("values")).toObject().size(),
              static_cast<qsizetype>(kPlantColumnCount));

    // The briefing holds the plant until the trainee starts it.
    QTest::qWait(500);
    // At x5 a running plant would have made about 12 steps in these 500 ms (0.5 s x 5 x 5 steps),
    // so 0 shows that it is held and not merely slow.
    EXPECT_EQ(c.trainee(0).runner().step(), 0u);
    anna.send(message("start"));
    ASSERT_TRUE(anna.next_state(
        [](const QJsonObject& s) { return s[QStringLiteral("running")].toBool(); }));

    anna.send(command(QStringLiteral("open:P1")));
    const std::optional<QJsonObject> given = anna.next(QStringLiteral("given"));
    ASSERT_TRUE(given);
    // The reply tells the step the server gave the command; it is kept for the comparison with the
    // stored command below.
    const std::uint64_t step =
        static_cast<std::uint64_t>(given->value(QStringLiteral("step")).toInteger());
    // The pump takes time to speed up, so the test waits for a state past a low threshold instead
    // of looking at the next one.
    ASSERT_TRUE(anna.next_state(
        [](const QJsonObject& s) { return classtest::value(s, "P1.speed") > 0.2; }));
    // gt is a constant that is set and not a value the plant moves towards, so the state has to
    // show 0.3 exactly.
    anna.send(command(QStringLiteral("gt:V1:0.3")));
    ASSERT_TRUE(anna.next(QStringLiteral("given")));
    ASSERT_TRUE(
        anna.next_state([](const QJsonObject& s) { return classtest::value(s, "V1.gt") == 0.3; }));

    // The commands are kept with the steps they were given at, for the
    // solution.
    const std::vector<Command>& commands = c.trainee(0).commands();
    ASSERT_EQ(commands.size(), 2u);
    // A command taken at step 3 reads "3:open:P1", the same step the client was told.
    EXPECT_EQ(command_text(commands[0]), std::to_string(step) + ":open:P1");
    // The step of the second command is not compared: the text is cut at its first colon, so
    // "17:gt:V1:0.3" becomes ":gt:V1:0.3".
    EXPECT_EQ(command_text(commands[1]).substr(command_text(commands[1]).find(':')), ":gt:V1:0.3");
}

// Each case is sent on a connection of its own, while a trainee sits in
// the lesson's briefing; none may change the trainee's plant or add one.
TEST(ClassProtocol, RefusedMessagesChangeNothing) {
    // The lesson is needed here: its briefing holds the plant, and "start" is never sent on Anna's
    // connection once she has joined. A running plant would differ from the snapshot by itself.
    Class c(true);
    TestClient anna(c.port());
    ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
    const PlantNow before = plant_now(c.trainee(0));

    struct Case {
        const char* name;
        // True for the cases that only a joined trainee can reach; the others get a fresh
        // connection that has not joined.
        bool joined;  // sent on Anna's own connection
        std::function<void(TestClient&)> send;
        const char* error;  // the error's text holds this; null: the connection is closed
    };
    // The filling alone is as long as the limit, so the JSON around it takes the message over. It
    // is well formed and of a known type, which leaves its size as the reason to refuse it.
    const QString oversized =
        QStringLiteral("{\"type\":\"start\",\"x\":\"%1\"}")
            .arg(QString(static_cast<qsizetype>(ClassServer::kMaxMessageBytes), QLatin1Char('a')));
    // A case with an error text expects the connection to stay open, and so may run on Anna's. The
    // cases that expect it to be closed all use a connection of their own, or the later ones would
    // lose hers.
    const std::vector<Case> cases = {
        {"bad JSON", false, [](TestClient& t) { t.send_text(QStringLiteral("{\"type\":")); },
         "JSON"},
        {"not an object", false, [](TestClient& t) { t.send_text(QStringLiteral("[1]")); }, "JSON"},
        {"unknown type", false, [](TestClient& t) { t.send(message("shutdown")); }, "unknown"},
        {"start before joining", false, [](TestClient& t) { t.send(message("start")); },
         "join first"},
        {"command before joining", false,
         [](TestClient& t) { t.send(command(QStringLiteral("open:P1"))); }, "join first"},
        {"a wrong code", false,
         [](TestClient& t) {
             t.send({{QStringLiteral("type"), QStringLiteral("join")},
                     {QStringLiteral("code"), QStringLiteral("1111")},
                     {QStringLiteral("name"), QStringLiteral("Mallory")}});
         },
         "wrong code"},
        {"a code as a number", false,
         [](TestClient& t) {
             // The digits are those of kCode, but as a JSON number; a server that turned the
             // number into text would let this one in.
             t.send({{QStringLiteral("type"), QStringLiteral("join")},
                     {QStringLiteral("code"), 4321},
                     {QStringLiteral("name"), QStringLiteral("Mallory")}});
         },
         "wrong code"},
        {"joining twice", true,
         [](TestClient& t) {
             // The code is right and the name is free, so only the earlier join on this connection
             // can be the reason.
             t.send({{QStringLiteral("type"), QStringLiteral("join")},
                     {QStringLiteral("code"), kCode},
                     {QStringLiteral("name"), QStringLiteral("Anna 2")}});
         },
         "already joined"},
        {"a malfunction", true,
         [](TestClient& t) { t.send(command(QStringLiteral("fail:V2:stuck"))); }, "instructor"},
        {"a repair", true, [](TestClient& t) { t.send(command(QStringLiteral("repair:all"))); },
         "instructor"},
        {"an unknown valve", true,
         [](TestClient& t) { t.send(command(QStringLiteral("open:V9"))); }, "V9"},
        {"a constant out of range", true,
         [](TestClient& t) { t.send(command(QStringLiteral("gt:V1:5"))); }, "[0.1, 1.0]"},
        {"an unknown alarm", true,
         [](TestClient& t) { t.send(command(QStringLiteral("ack:NO-SUCH"))); }, "NO-SUCH"},
        {"a command with a step", true,
         [](TestClient& t) { t.send(command(QStringLiteral("5:open:P1"))); }, "without its step"},
        {"a command with a plant time", true,
         [](TestClient& t) { t.send(command(QStringLiteral("05:open:P1"))); }, "without its step"},
        {"a command that is no text", true,
         [](TestClient& t) {
             // A number where the text belongs must be refused, and not read as an empty command.
             t.send({{QStringLiteral("type"), QStringLiteral("command")},
                     {QStringLiteral("text"), 7}});
         },
         "text"},
        {"a binary message", false, [](TestClient& t) { t.send_binary(QByteArray("{}")); },
         nullptr},
        {"a message over 64 KiB", false, [&oversized](TestClient& t) { t.send_text(oversized); },
         nullptr},
        {"a flood", false,
         [](TestClient& t) {
             // Ten more than a second allows, sent without waiting for the replies. Each would
             // only be an unknown type by itself; it is their number that has to close the
             // connection.
             for (int i = 0; i < ClassServer::kMaxMessagesPerSecond + 10; ++i) {
                 t.send(message("nothing"));
             }
         },
         nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Lives for one round of the loop, so the connection of one case is gone before the next
        // case begins.
        std::optional<TestClient> own;
        TestClient* client = &anna;
        if (!test.joined) {
            own.emplace(c.port());
            client = &*own;
        }
        test.send(*client);
        // A null error means that the server hangs up; no error text is asked for then.
        if (test.error == nullptr) {
            EXPECT_TRUE(client->wait_closed());
        } else {
            const QString error = client->error_text();
            // Checked apart from the text, so that a missing reply can be told from a reply with
            // other words.
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(error.contains(QLatin1String(test.error))) << error.toStdString();
        }
        // Holds for each case, whether refused or closed: still Anna alone, with the same step,
        // values and number of commands.
        EXPECT_EQ(c.server->trainees().size(), 1u);
        EXPECT_TRUE(plant_now(c.trainee(0)) == before);
    }
    // The errors sent to Anna on the way must not have cost her the connection.
    EXPECT_TRUE(anna.connected());
}

TEST(ClassProtocol, RepeatedWrongCodesAreSlowed) {
    Class c(false);
    TestClient mallory(c.port());
    const QJsonObject wrong = {{QStringLiteral("type"), QStringLiteral("join")},
                               {QStringLiteral("code"), QStringLiteral("0000")},
                               {QStringLiteral("name"), QStringLiteral("Mallory")}};
    // Uses up the wrong codes that are answered without a delay; each of them still gets the plain
    // reply.
    for (int i = 0; i < ClassServer::kFreeWrongCodes; ++i) {
        mallory.send(wrong);
        EXPECT_EQ(mallory.error_text(), QStringLiteral("wrong code"));
    }
    // Now even the right code is refused for a while, from the same address.
    TestClient late(c.port());
    // A new connection with the right code is refused too, so the delay does not hang on the
    // connection that guessed wrong.
    EXPECT_TRUE(late.join(kCode, QStringLiteral("Late")).isEmpty());
    EXPECT_TRUE(c.server->trainees().empty());
    // A little over a second, after which the right code has to work again. The same client tries
    // once more, which also shows that a refused join leaves its connection usable.
    QTest::qWait(1100);
    EXPECT_FALSE(late.join(kCode, QStringLiteral("Late")).isEmpty());
}

TEST(ClassProtocol, ATraineeComesBackToTheSamePlant) {
    // No lesson, so the plant runs from the join on; when it stands still later, that is because
    // its trainee is away.
    Class c(false, kSpeedX5);
    // Declared outside the block, since it has to outlive the connection that is closed at the
    // block's end.
    QString token;
    {
        TestClient anna(c.port());
        token = anna.join(kCode, QStringLiteral("Anna"));
        ASSERT_FALSE(token.isEmpty());
        anna.send(command(QStringLiteral("open:P1")));
        ASSERT_TRUE(anna.next_state(
            [](const QJsonObject& s) { return classtest::value(s, "P1.speed") > 0.2; }));
    }
    // Away, the plant stands still.
    ASSERT_TRUE(QTest::qWaitFor([&c] { return !c.trainee(0).connected(); }, classtest::kWaitMs));
    // Read only after the server has noticed the closed connection; before that the plant could
    // still make a step.
    const std::uint64_t left_at = c.trainee(0).runner().step();
    QTest::qWait(500);
    EXPECT_EQ(c.trainee(0).runner().step(), left_at);

    TestClient back(c.port());
    // The token is enough to come back: neither the code nor the name is sent.
    back.send(
        {{QStringLiteral("type"), QStringLiteral("rejoin")}, {QStringLiteral("token"), token}});
    const std::optional<QJsonObject> joined = back.next(QStringLiteral("joined"));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->value(QStringLiteral("token")).toString(), token);
    // A new plant would begin at step 0 with the pump at rest. A step past left_at together with a
    // turning pump shows that the old plant went on from where it stood.
    ASSERT_TRUE(back.next_state([left_at](const QJsonObject& s) {
        return s[QStringLiteral("step")].toInteger() > static_cast<qint64>(left_at) &&
               classtest::value(s, "P1.speed") > 0.2;
    }));

    // A second connection with the token takes over; the first is closed.
    auto other = std::make_unique<TestClient>(c.port());
    // Held by pointer, so that the test can close this connection further down while the function
    // goes on.
    other->send(
        {{QStringLiteral("type"), QStringLiteral("rejoin")}, {QStringLiteral("token"), token}});
    ASSERT_TRUE(other->next(QStringLiteral("joined")));
    // The connection that loses the trainee is told why before it is closed.
    EXPECT_TRUE(back.error_text().contains(QLatin1String("took")));
    EXPECT_TRUE(back.wait_closed());
    EXPECT_EQ(c.server->trainees().size(), 1u);

    // The name is taken while its trainee is connected, in any case.
    for (const char* name : {"Anna", "anna", " ANNA "}) {
        // Capitals and the spaces around a name make no difference, so all three are the Anna who
        // is still connected through `other`.
        TestClient again(c.port());
        EXPECT_TRUE(again.join(kCode, QLatin1String(name)).isEmpty()) << name;
    }
    // Away, the same name and code bring the trainee back.
    other.reset();
    // The name counts as taken until the server has seen the connection close, so joining without
    // this wait could be refused.
    ASSERT_TRUE(QTest::qWaitFor([&c] { return !c.trainee(0).connected(); }, classtest::kWaitMs));
    TestClient by_name(c.port());
    // The token is the old one and the number of trainees stays 1: the same trainee again, and not
    // a second Anna.
    EXPECT_EQ(by_name.join(kCode, QStringLiteral("Anna")), token);
    EXPECT_EQ(c.server->trainees().size(), 1u);
}

TEST(ClassProtocol, NamesAreChecked) {
    Class c(false);
    // The two long names mark the limit: 60 characters are taken, 61 are not. U+202E turns the
    // direction of the text after it, so it is refused like the tab and the line break. Quotes,
    // commas, letters outside ASCII and a name that looks like a path are all taken.
    const struct {
        QString name;
        bool taken;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QString(61, QLatin1Char('n')), false},
        {QStringLiteral("Anna\tB"), false},
        {QStringLiteral("Anna\nB"), false},
        {QStringLiteral("Anna") + QChar(0x202E) + QStringLiteral("B"), false},
        {QString(60, QLatin1Char('n')), true},
        {QStringLiteral("Åsa Öberg, \"Kalle\""), true},
        {QStringLiteral("../../etc/passwd"), true},
    };
    // Counts the names that should have been taken so far, 3 at the end. The clients close after
    // each round but their trainees stay in the list, so the number only grows.
    std::size_t joined = 0;
    for (const auto& test : cases) {
        TestClient client(c.port());
        const QString token = client.join(kCode, test.name);
        EXPECT_EQ(!token.isEmpty(), test.taken) << test.name.toStdString();
        joined += test.taken ? 1 : 0;
        // Checked after the refused names too, which must not leave a trainee behind.
        EXPECT_EQ(c.server->trainees().size(), joined);
    }
}

TEST(ClassProtocol, TwoTraineesPlantsAreIndependent) {
    Class c(false, kSpeedX5);
    TestClient anna(c.port());
    TestClient bo(c.port());
    ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
    ASSERT_FALSE(bo.join(kCode, QStringLiteral("Bo")).isEmpty());
    // Each trainee changes what the other leaves alone, so a command that reached the wrong plant
    // would show.
    anna.send(command(QStringLiteral("open:P1")));
    bo.send(command(QStringLiteral("close:V1")));
    // Both halves have to hold in one and the same state: her own pump turns, and the valve that
    // Bo closes is still exactly at its initial 1.0.
    ASSERT_TRUE(anna.next_state([](const QJsonObject& s) {
        return classtest::value(s, "P1.speed") > 0.5 && classtest::value(s, "V1.vpos") == 1.0;
    }));
    ASSERT_TRUE(bo.next_state([](const QJsonObject& s) {
        return classtest::value(s, "V1.vpos") < 0.5 && classtest::value(s, "P1.speed") == 0.0;
    }));
    // Trainee 0 is Anna, who joined first. One command each, with its own target, shows that the
    // stored lists are apart as well.
    EXPECT_EQ(c.trainee(0).commands().size(), 1u);
    EXPECT_EQ(c.trainee(1).commands().size(), 1u);
    EXPECT_EQ(c.trainee(0).commands()[0].target, "P1");
    EXPECT_EQ(c.trainee(1).commands()[0].target, "V1");
}

TEST(ClassProtocol, AlarmsComeAsTheyChange) {
    // With the pump commanded to run and its inlet valve closed, P1-NOFLOW
    // comes after 10 s of plant time, 2 s at x5.
    Class c(false, kSpeedX5);
    TestClient anna(c.port());
    ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
    // The valve is closed first, so the pump has no open inlet at any time after its start.
    anna.send(command(QStringLiteral("close:V1")));
    anna.send(command(QStringLiteral("open:P1")));
    std::optional<QJsonObject> alarms;
    // Reads the latest message through the reference, so `alarms` must hold one; the loops below
    // test that before they call it.
    const auto has = [&alarms](const char* tag, const char* state) {
        for (const QJsonValue alarm : alarms->value(QStringLiteral("alarms")).toArray()) {
            if (alarm[QStringLiteral("tag")].toString() == QLatin1String(tag) &&
                alarm[QStringLiteral("state")].toString() == QLatin1String(state)) {
                return true;
            }
        }
        return false;
    };
    // Other alarms or states may be told first, so messages are read until P1-NOFLOW is active.
    // The 10 s are for each message, and a missing one ends the loop and fails the check after it.
    do {
        alarms = anna.next(QStringLiteral("alarms"), 10000);
    } while (alarms && !has("P1-NOFLOW", "active"));
    ASSERT_TRUE(alarms);
    anna.send(command(QStringLiteral("ack:P1-NOFLOW")));
    // A message from before the acknowledgement may still come and show the alarm as active; the
    // loop passes over it.
    do {
        alarms = anna.next(QStringLiteral("alarms"));
    } while (alarms && !has("P1-NOFLOW", "acknowledged"));
    ASSERT_TRUE(alarms);
}

// The default alarms' message, cause and action come in each trainee's
// language, from the program's catalogue: English for one, Swedish for the
// other, in the same class at once.
TEST(ClassProtocol, AlarmTextsFollowTheTraineesLanguage) {
    Class c(false, kSpeedX5);
    // One trainee's language and client, and the alarm as that client got it; the alarm is empty
    // until P1-NOFLOW has come.
    struct Seen {
        const char* name;
        const char* language;
        std::unique_ptr<TestClient> client;
        QJsonObject alarm;
    } seen[] = {{"Anna", "en", nullptr, {}}, {"Bo", "sv", nullptr, {}}};
    for (Seen& trainee : seen) {
        trainee.client = std::make_unique<TestClient>(c.port());
        // Sent by hand and not through join(), as this join has to carry a language too.
        trainee.client->send({{QStringLiteral("type"), QStringLiteral("join")},
                              {QStringLiteral("code"), kCode},
                              {QStringLiteral("name"), QLatin1String(trainee.name)},
                              {QStringLiteral("language"), QLatin1String(trainee.language)}});
        ASSERT_TRUE(trainee.client->next(QStringLiteral("joined")));
        // P1-NOFLOW: the pump commanded to run against its closed inlet.
        trainee.client->send(command(QStringLiteral("close:V1")));
        trainee.client->send(command(QStringLiteral("open:P1")));
    }
    // A loop of its own, so that both plants are already running towards the alarm while the first
    // one is waited for.
    for (Seen& trainee : seen) {
        // An empty object means that the alarm is still to come; messages with only other alarms
        // leave it empty.
        while (trainee.alarm.isEmpty()) {
            const std::optional<QJsonObject> alarms =
                trainee.client->next(QStringLiteral("alarms"), 10000);
            ASSERT_TRUE(alarms) << trainee.name;
            for (const QJsonValue alarm : alarms->value(QStringLiteral("alarms")).toArray()) {
                if (alarm[QStringLiteral("tag")].toString() == QStringLiteral("P1-NOFLOW")) {
                    trainee.alarm = alarm.toObject();
                }
            }
        }
    }
    const QJsonObject& english = seen[0].alarm;
    const QJsonObject& swedish = seen[1].alarm;
    EXPECT_EQ(english[QStringLiteral("message")].toString(),
              QStringLiteral("P1 commanded to run but gives no flow"));
    EXPECT_EQ(swedish[QStringLiteral("message")].toString(),
              QStringLiteral("P1 ska gå men ger inget flöde"));
    // The wording of these two is left open, so the catalogue can change it without touching the
    // test.
    for (const char* field : {"cause", "action"}) {
        const QString in_english = english[QLatin1String(field)].toString();
        const QString in_swedish = swedish[QLatin1String(field)].toString();
        // Without these two checks an empty text in one language would pass as different from the
        // other.
        EXPECT_FALSE(in_english.isEmpty()) << field;
        EXPECT_FALSE(in_swedish.isEmpty()) << field;
        EXPECT_NE(in_english, in_swedish) << field;
    }
}

// A freeze the lesson asks for holds the plant until the trainee goes on;
// at the lesson's end it stops for good and commands are refused.
TEST(ClassProtocol, ALessonsFreezeHoldsUntilStartAndItsEndStops) {
    // Made before the server, and so removed after it, which keeps the lesson file in place as
    // long as the class lives.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("freeze.toml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The freeze comes at 0:02 and the end at 0:04, which at 5 steps a second are steps 10 and 20.
    // The one check carries all the weight, so the pump alone decides whether the lesson is
    // passed.
    file.write(
        "format = 1\ntitle = \"Hold\"\npass_mark = 50\n"
        "[[event]]\nat = \"0:02\"\nfreeze = true\nmessage = \"Look at N3.\"\n"
        "[[check]]\nname = \"Pump on\"\nweight = 1\nkind = \"end\"\n"
        "condition = \"P1.speed > 0.5\"\n[end]\nat = \"0:04\"\n");
    // Closing writes out what is still buffered; the server reads the file as soon as it is made
    // below.
    file.close();
    Class c(true, kSpeedX5, QFile::encodeName(path).toStdString());
    TestClient anna(c.port());
    ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
    anna.send(message("start"));
    const std::optional<QJsonObject> told = anna.next(QStringLiteral("message"));
    ASSERT_TRUE(told);
    EXPECT_EQ(told->value(QStringLiteral("text")).toString(), QStringLiteral("Look at N3."));
    ASSERT_TRUE(anna.next(QStringLiteral("freeze")));
    ASSERT_TRUE(anna.next_state(
        [](const QJsonObject& s) { return !s[QStringLiteral("running")].toBool(); }));
    EXPECT_EQ(c.trainee(0).runner().step(), 10u);
    QTest::qWait(500);
    // The second look, 500 ms later, tells a held plant from one that was just passing step 10.
    EXPECT_EQ(c.trainee(0).runner().step(), 10u);

    // Commands are taken during a freeze. The pump then has the 10 steps from the freeze to the
    // end, 2 s of plant time, to pass the 0.5 that the check asks for.
    anna.send(command(QStringLiteral("open:P1")));
    ASSERT_TRUE(anna.next(QStringLiteral("given")));
    // The same message that ends the briefing also ends a freeze.
    anna.send(message("start"));
    const std::optional<QJsonObject> end = anna.next(QStringLiteral("end"));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->value(QStringLiteral("step")).toInteger(), 20);
    // The lesson does not show its score.
    EXPECT_FALSE(end->contains(QStringLiteral("score")));
    anna.send(command(QStringLiteral("close:P1")));
    EXPECT_TRUE(anna.error_text().contains(QLatin1String("over")));
    // After the end it must do nothing; at x5 a plant set going again would be past step 20 within
    // the 500 ms.
    anna.send(message("start"));
    QTest::qWait(500);
    EXPECT_EQ(c.trainee(0).runner().step(), 20u);
    // Read from the server, since the client is not told the result. It also shows that the
    // command given during the freeze acted on the plant.
    EXPECT_TRUE(c.trainee(0).lesson_run()->result().passed);
}

// The port answers plain HTTP, boundedly, without a page for now.
TEST(ClassProtocol, HttpRequestsAreAnsweredAndBounded) {
    Class c(false);
    // "/ws" is asked for here without the headers of a WebSocket handshake, hence 400. The last
    // request never ends its header; its filling alone is as long as the limit, so the server has
    // to answer by size and not wait for the blank line.
    const struct {
        QByteArray request;
        const char* status;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200"},
        {"GET /other HTTP/1.1\r\n\r\n", "HTTP/1.1 404"},
        {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405"},
        {"GET /ws HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        {"hello\r\n\r\n", "HTTP/1.1 400"},
        {"GET / HTTP/1.1\r\nX: " + QByteArray(ClassServer::kMaxRequestBytes, 'x'), "HTTP/1.1 431"},
    };
    for (const auto& test : cases) {
        // A bare socket, because an HTTP client would not send the malformed requests.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, c.port());
        ASSERT_TRUE(socket.waitForConnected(classtest::kWaitMs));
        socket.write(test.request);
        QByteArray response;
        const bool closed = QTest::qWaitFor(
            [&] {
                // The answer may come in pieces. Reading before looking at the state takes the
                // last bytes in the same round that sees the connection closed.
                response += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            classtest::kWaitMs);
        // The server has to hang up after its answer, whichever status it gives; a connection left
        // open fails here.
        EXPECT_TRUE(closed);
        EXPECT_TRUE(response.startsWith(test.status)) << response.left(80).toStdString();
    }
}

}  // namespace
