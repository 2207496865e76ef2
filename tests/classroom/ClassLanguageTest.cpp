// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trainee is refused and told their results in their own language,
// through real connections on the loopback: each refusal the server gives
// in Swedish to a client that asked for Swedish, in English to one that
// asked for English or for nothing, with the same code; before a join, in
// the language of the connection's Accept-Language; and the end message's
// figures as the trainee's language writes them.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "classroom/ClassProblems.h"
#include "classroom/ClassServer.h"
#include "classroom/ClassTexts.h"
#include "classroom/PictureMessage.h"
#include "lesson/Lesson.h"
#include "tests/classroom/ClassTestClient.h"
#include "tests/classroom/LoopbackClass.h"

namespace {

using classroom::ClassServer;
using classtest::TestClient;

// Test clients send JSON messages to a class server over real connections and compare the text and
// code of the error that comes back. The first test walks one joined client through the table of
// refusals, then opens more connections for refused joins, a takeover, a flood and repeated wrong
// codes. Each step reads the error it caused before the next one sends, because an unread error
// would be taken for the answer to a later step. The other tests cover the language before a join,
// the figures in the end message and, without a connection, the catalogue itself.
const QString kCode = QStringLiteral("1357");

// A null language leaves the field out of the message altogether, which is how the tests make a
// client that asks for no language.
QJsonObject join_message(const QString& code, const QString& name, const char* language) {
    QJsonObject join{{QStringLiteral("type"), QStringLiteral("join")},
                     {QStringLiteral("code"), code},
                     {QStringLiteral("name"), name}};
    if (language != nullptr) {
        join.insert(QStringLiteral("language"), QLatin1String(language));
    }
    return join;
}

QJsonObject command(const char* text) {
    return {{QStringLiteral("type"), QStringLiteral("command")},
            {QStringLiteral("text"), QLatin1String(text)}};
}

// Every test class uses the same join code, so the joins can take kCode for the right one and any
// other text for a wrong one.
struct Class : classtest::LoopbackClass {
    explicit Class(const QByteArray& lesson_text = {}, int speed_index = lesson::kNormalSpeed)
        : LoopbackClass(kCode, lesson_text, speed_index) {}
};

// A refusal: what makes it, on a client joined as "Anna" in its language,
// and what it reads in each language, with its code.
struct Refusal {
    const char* what;
    // Sends exactly one message that is refused with exactly one error, since the caller reads one
    // error per refusal.
    std::function<void(TestClient&)> make;
    // The same in both languages, so a program can tell refusals apart without reading the words.
    const char* code;
    QString english;
    QString swedish;
};

// Built from the picture's own constants, so the expected text follows a change of its size. The
// first arg() fills %1 and the second %2, giving width before height.
const QString kPress =
    QStringLiteral("%1 x %2").arg(classroom::kPictureWidth).arg(classroom::kPictureHeight);

// One client goes through the whole list, so no entry may close the connection, take the client
// out of the class or change its language. The second join asks for "sv" in every run, yet the
// entries after it still expect the language of the first join: a refused join must not switch it.
std::vector<Refusal> refusals() {
    return {
        {"bad JSON", [](TestClient& c) { c.send_text(QStringLiteral("{open")); }, "not-json-object",
         QStringLiteral("not a JSON object"), QStringLiteral("inte ett JSON-objekt")},
        {"an unknown type",
         [](TestClient& c) {
             // A well-formed JSON object, so it gets past the check for bad JSON and is refused
             // for its type alone.
             c.send({{QStringLiteral("type"), QStringLiteral("x")}});
         },
         "unknown-type", QStringLiteral("unknown message type"),
         QStringLiteral("okänd meddelandetyp")},
        {"a second join",
         [](TestClient& c) { c.send(join_message(kCode, QStringLiteral("B"), "sv")); },
         "already-joined", QStringLiteral("already joined"), QStringLiteral("redan med i klassen")},
        {"a malfunction", [](TestClient& c) { c.send(command("fail:V1:stuck")); },
         "malfunction-refused",
         QStringLiteral("malfunctions are the instructor's, not the trainee's"),
         QStringLiteral("felfunktioner läggs in av instruktören, inte av eleven")},
        {"a command with its step", [](TestClient& c) { c.send(command("5:open:P1")); },
         "step-given", QStringLiteral("a command is given without its step, e.g. 'open:P1'"),
         QStringLiteral("ett kommando ges utan steg, t.ex. 'open:P1'")},
        {"an unknown element", [](TestClient& c) { c.send(command("open:P9")); }, "command",
         QStringLiteral("unknown component 'P9', expected V1 to V5 or P1"),
         QStringLiteral("okänd komponent 'P9'; välj V1 till V5 eller P1")},
        {"an unknown alarm", [](TestClient& c) { c.send(command("ack:P1-NONE")); }, "unknown-alarm",
         QStringLiteral("unknown alarm 'P1-NONE'"), QStringLiteral("okänt larm 'P1-NONE'")},
        {"a command too long",
         [](TestClient& c) {
             // 201 characters is one more than the 200 that the expected text allows, the shortest
             // length that is too long.
             c.send({{QStringLiteral("type"), QStringLiteral("command")},
                     {QStringLiteral("text"), QString(201, QLatin1Char('x'))}});
         },
         "command-text", QStringLiteral("a command is a text of at most 200 characters"),
         QStringLiteral("ett kommando är en text på högst 200 tecken")},
        {"a press off the picture",
         [](TestClient& c) {
             // -1 is a whole number just outside the first column, so it is the position that is
             // refused and not the kind of value.
             c.send({{QStringLiteral("type"), QStringLiteral("press")},
                     {QStringLiteral("x"), -1},
                     {QStringLiteral("y"), 3}});
         },
         "bad-press",
         QStringLiteral("a press is at whole pixels x and y of the ") + kPress + " picture",
         QStringLiteral("ett tryck anges i hela bildpunkter x och y inom bilden på ") + kPress},
    };
}

// What a client's error reads, with its code.
struct Told {
    QString text;
    QString code;
};
// Gives empty texts when no error comes, so a missing refusal fails the caller's comparison
// instead of reading an absent value. The flood loop below also relies on this to stop.
Told told(TestClient& client) {
    const std::optional<QJsonObject> error = client.next(QStringLiteral("error"));
    if (!error) {
        return {};
    }
    return {error->value(QStringLiteral("text")).toString(),
            error->value(QStringLiteral("code")).toString()};
}

TEST(ClassLanguage, RefusalsComeInTheLanguageTheJoinAskedFor) {
    // Without the Swedish catalogue every Swedish comparison below would fail, so the test stops
    // here with the one cause.
    ASSERT_TRUE(classroom::ClassTexts().has(QStringLiteral("sv")));
    // The cast gives all three elements one type; a bare nullptr beside the string literals would
    // leave the list's element type undeduced.
    for (const char* language : {"sv", "en", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(language ? language : "none");
        const bool swedish = language != nullptr && QLatin1String(language) == "sv";
        // A new server for each language, so that names taken, trainees joined and wrong codes
        // counted in one run do not carry over to the next.
        Class c;
        TestClient anna(c.port());
        anna.send(join_message(kCode, QStringLiteral("Anna"), language));
        // The refusals are those of a joined client; before the join is accepted a command would
        // be answered with "join-first" instead.
        ASSERT_TRUE(anna.next(QStringLiteral("joined")));
        for (const Refusal& refusal : refusals()) {
            SCOPED_TRACE(refusal.what);
            refusal.make(anna);
            const Told error = told(anna);
            EXPECT_EQ(error.text, swedish ? refusal.swedish : refusal.english);
            EXPECT_EQ(error.code, QLatin1String(refusal.code));
        }

        // Refused joins, each told in the language that join asked for.
        const struct {
            const char* what;
            QJsonObject message;
            const char* code;
            QString english;
            QString swedish;
        } joins[] = {
            {"a name that is taken", join_message(kCode, QStringLiteral("anna"), language),
             "name-taken", QStringLiteral("the name is taken"),
             QStringLiteral("namnet är redan upptaget")},
            {"an empty name", join_message(kCode, QStringLiteral("  "), language), "name-empty",
             QStringLiteral("the name is empty"), QStringLiteral("namnet är tomt")},
            {"a name too long", join_message(kCode, QString(61, QLatin1Char('n')), language),
             "name-too-long", QStringLiteral("the name is longer than 60 characters"),
             QStringLiteral("namnet är längre än 60 tecken")},
            {"a name with a hidden character",
             join_message(kCode, QStringLiteral("A\u202Eb"), language), "name-hidden-character",
             QStringLiteral("the name holds the character U+202E, which does not show"),
             QStringLiteral("namnet innehåller tecknet U+202E, som inte syns")},
            {"a wrong code", join_message(QStringLiteral("9999"), QStringLiteral("B"), language),
             "wrong-code", QStringLiteral("wrong code"), QStringLiteral("fel kod")},
            {"an unknown token",
             [&] {
                 // join_message() only makes joins, so this message is built in place by a lambda
                 // called at once, with the same rule that a null language is left out.
                 QJsonObject rejoin{{QStringLiteral("type"), QStringLiteral("rejoin")},
                                    {QStringLiteral("token"), QStringLiteral("00ff")}};
                 if (language != nullptr) {
                     rejoin.insert(QStringLiteral("language"), QLatin1String(language));
                 }
                 return rejoin;
             }(),
             "unknown-token", QStringLiteral("unknown token"), QStringLiteral("okänd nyckel")},
        };
        for (const auto& join : joins) {
            SCOPED_TRACE(join.what);
            // Each refused join has its own connection, because on Anna's it would be answered
            // with "already-joined". Anna stays connected meanwhile, which is what makes the name
            // "anna" taken, whatever its case.
            TestClient other(c.port());
            other.send(join.message);
            const Told error = told(other);
            EXPECT_EQ(error.text, swedish ? join.swedish : join.english);
            EXPECT_EQ(error.code, QLatin1String(join.code));
        }
        // A newer connection takes Anna over; the older is told in its language.
        TestClient again(c.port());
        // Anna was the first to join, so her token is read from the server's first trainee. The
        // message carries no language, which the check after the takeover depends on.
        again.send({{QStringLiteral("type"), QStringLiteral("rejoin")},
                    {QStringLiteral("token"), c.server->trainees().at(0)->token()}});
        ASSERT_TRUE(again.next(QStringLiteral("joined")));
        const Told taken = told(anna);
        EXPECT_EQ(taken.code, QStringLiteral("taken-over"));
        EXPECT_EQ(taken.text,
                  swedish ? QStringLiteral("en annan anslutning har tagit över den här eleven")
                          : QStringLiteral("another connection took this trainee over"));
        // The rejoin asked for no language: English from now on.
        again.send(command("fail:V1:stuck"));
        // English is expected in the Swedish run too: the trainee's earlier language is not kept
        // across a rejoin that names none.
        EXPECT_EQ(told(again).text,
                  QStringLiteral("malfunctions are the instructor's, not the trainee's"));
        // A client that floods is told why before it is closed.
        TestClient flooder(c.port());
        flooder.send(join_message(kCode, QStringLiteral("Flooder"), language));
        ASSERT_TRUE(flooder.next(QStringLiteral("joined")));
        // Twice the limit: with 50 messages allowed in a second, this sends 100, so the limit is
        // passed with a wide margin even if the sending is slow.
        for (int i = 0; i < 2 * ClassServer::kMaxMessagesPerSecond; ++i) {
            flooder.send(command("open:P1"));
        }
        Told flood;
        // Commands may be answered with other errors before the limit is passed, so errors are
        // read until the wanted code turns up or none comes. The code is tested first, so nothing
        // more is read once it has been found.
        while (flood.code != "too-many-messages" && !(flood = told(flooder)).text.isEmpty()) {
        }
        EXPECT_EQ(flood.text, swedish ? QStringLiteral("fler än 50 meddelanden på en sekund: "
                                                       "anslutningen stängs")
                                      : QStringLiteral("more than 50 messages in a second: the "
                                                       "connection is closed"));
        EXPECT_TRUE(flooder.wait_closed());

        // Two wrong codes so far from this address; the next ones are slowed.
        TestClient guesser(c.port());
        Told error;
        // At most one try more than the free wrong codes is needed, and fewer when earlier ones
        // already count. Each answer is read before the next try, so the loop ends at the first
        // one that is slowed.
        for (int i = 0; i <= ClassServer::kFreeWrongCodes && error.code != "too-many-wrong-codes";
             ++i) {
            guesser.send(join_message(QStringLiteral("0000"), QStringLiteral("G"), language));
            error = told(guesser);
        }
        EXPECT_EQ(error.code, QStringLiteral("too-many-wrong-codes"));
        // The seconds left depend on timing, so the number is matched as digits while the words
        // around it are matched in full.
        EXPECT_TRUE(QRegularExpression(swedish
                                           ? QStringLiteral("^för många felaktiga koder: försök "
                                                            "igen om \\d+ s$")
                                           : QStringLiteral("^too many wrong codes: try again in "
                                                            "\\d+ s$"))
                        .match(error.text)
                        .hasMatch())
            << error.text.toStdString();
    }
}

// Before it joins, a client is told in the language its browser asked for
// as it connected; a join's language then rules.
TEST(ClassLanguage, BeforeAJoinTheConnectionsAcceptLanguageRules) {
    Class c;
    // The order of preference counts, not just whether Swedish is listed: "en-GB,sv;q=0.5" gives
    // English because Swedish ranks lower. A language other than the two, or no header at all,
    // also gives English.
    const struct {
        QByteArray accept_language;
        QString text;
    } cases[] = {
        {"sv-SE,sv;q=0.9,en;q=0.8", QStringLiteral("gå med i klassen först")},
        {"en-GB,sv;q=0.5", QStringLiteral("join first")},
        {"de-DE", QStringLiteral("join first")},
        {{}, QStringLiteral("join first")},
    };
    for (const auto& with : cases) {
        SCOPED_TRACE(with.accept_language.toStdString());
        TestClient client(c.port(), with.accept_language);
        // A command carries no language of its own, so the answer can only follow the header.
        client.send(command("open:P1"));
        const Told error = told(client);
        EXPECT_EQ(error.text, with.text);
        EXPECT_EQ(error.code, QStringLiteral("join-first"));
    }
    // A Swedish browser whose page asks for English in its join.
    TestClient client(c.port(), "sv");
    // The code is wrong, so this join is refused, yet its language already replaces the header's
    // "sv" for this answer and for the binary message after it.
    client.send(join_message(QStringLiteral("0"), QStringLiteral("A"), "en"));
    EXPECT_EQ(told(client).text, QStringLiteral("wrong code"));
    client.send_binary("x");
    EXPECT_EQ(told(client).text, QStringLiteral("binary messages are not taken"));
    // The same header without a join gets Swedish for the same binary message, which shows that
    // the English above came from the join.
    TestClient swedish(c.port(), "sv");
    swedish.send_binary("x");
    const Told binary = told(swedish);
    EXPECT_EQ(binary.text, QStringLiteral("binära meddelanden tas inte emot"));
    EXPECT_EQ(binary.code, QStringLiteral("binary-message"));
}

// The end message's checks: their names and what they measured in the
// trainee's language, numbers as it writes them.
TEST(ClassLanguage, TheEndsFiguresAreInTheTraineesLanguage) {
    // The client starts the lesson and never sends "open:P1", so the action check ends as not done
    // and the flow check has time outside its band to report. Only the first check has a Swedish
    // name, and only that check's name is compared.
    Class c(
        "format = 1\ntitle = \"Flow\"\npass_mark = 50\nshow_score = true\n"
        "[[check]]\nname = \"Cooling flow 8 or more\"\nname_sv = \"Kylflöde 8 eller mer\"\n"
        "weight = 1\nkind = \"band\"\nvalue = \"VX1.flode\"\nmin = 8\nper_second = 1\n"
        "[[check]]\nname = \"Pump started\"\nweight = 1\nkind = \"action\"\n"
        "action = \"open:P1\"\nby = \"0:03\"\n"
        "[end]\nat = \"0:04\"\n",
        4);
    const struct {
        const char* language;
        QString band_name;
        // A pattern, since the measured time may vary: "3,8 s utanför" would match the Swedish one
        // and "3.8 s outside" the English one, but neither matches with the other's decimal mark.
        QString band;
        QString action;
    } cases[] = {
        {"sv", QStringLiteral("Kylflöde 8 eller mer"), QStringLiteral("^\\d+,\\d s utanför$"),
         QStringLiteral("inte gjort")},
        {"en", QStringLiteral("Cooling flow 8 or more"), QStringLiteral("^\\d+\\.\\d s outside$"),
         QStringLiteral("not done")},
    };
    for (const auto& in : cases) {
        SCOPED_TRACE(in.language);
        TestClient client(c.port());
        // Both trainees join the same class, so the language doubles as the name to keep the two
        // names different.
        client.send(join_message(kCode, QString::fromLatin1(in.language), in.language));
        ASSERT_TRUE(client.next(QStringLiteral("joined")));
        client.send({{QStringLiteral("type"), QStringLiteral("start")}});
        // The end message comes only once the lesson has run to its end, so this wait is given a
        // limit of its own.
        const std::optional<QJsonObject> end = client.next(QStringLiteral("end"), 15000);
        ASSERT_TRUE(end);
        const QJsonArray checks = end->value(QStringLiteral("checks")).toArray();
        // The checks are read by index below, in the order the lesson lists them, so their number
        // has to be right first.
        ASSERT_EQ(checks.size(), 2);
        const QJsonObject band = checks[0].toObject();
        EXPECT_EQ(band.value(QStringLiteral("name")).toString(), in.band_name);
        const QString figure = band.value(QStringLiteral("figure")).toString();
        EXPECT_TRUE(QRegularExpression(in.band).match(figure).hasMatch()) << figure.toStdString();
        EXPECT_EQ(checks[1].toObject().value(QStringLiteral("figure")).toString(), in.action);
    }
}

// Every refusal of the class has its Swedish words in the catalogue, with
// the same places as the English.
TEST(ClassLanguage, EveryRefusalIsTranslated) {
    const classroom::ClassTexts texts;
    for (const classroom::ClassProblem& problem : classroom::class_problems()) {
        const QString english = QString::fromUtf8(problem.code.pattern);
        const QString swedish =
            texts.text(problem.code.context, problem.code.pattern, QStringLiteral("sv"));
        // A lookup that hands back the English pattern counts as untranslated, so a translation
        // spelled exactly like the English would fail as well.
        EXPECT_NE(swedish, english) << problem.key;
        for (const char* place : {"%1", "%2"}) {
            // Compared both ways: a place missing from the Swedish would drop its argument from
            // the message, and an extra one would have nothing to fill it.
            EXPECT_EQ(swedish.contains(QLatin1String(place)),
                      english.contains(QLatin1String(place)))
                << problem.key << " " << place;
        }
    }
}

}  // namespace
