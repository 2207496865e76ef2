// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the trainee's page needs of the server, through real connections on
// the loopback: the page over HTTP in the browser's language, the plant's
// picture on the wire (a full picture on joining, then only what changed),
// and the element a press lands on.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "classroom/ClassSave.h"
#include "classroom/ClassServer.h"
#include "classroom/PictureMessage.h"
#include "classroom/TraineePage.h"
#include "display/Text1252.h"
#include "lesson/Lesson.h"
#include "lesson/PlantPace.h"
#include "model/Snapshot.h"
#include "model/Steg.h"
#include "tests/classroom/ClassTestClient.h"
#include "tests/classroom/LoopbackClass.h"

namespace {

using classroom::ClassServer;
using classtest::TestClient;

// A real server and WebSocket clients run here in one process, so a test can hold what a client
// received against the server's own trainee objects. Pictures are compared in a common form, a
// list of items without ids: WirePicture builds it from the messages, drawn() from a picture held
// in memory, and fresh_recording() and restored_picture() from a second plant drawn independently.
// Since the plant keeps running, settled_picture() first brings the client's copy level with the
// server's picture version. The page and its texts are checked apart from this, over plain HTTP
// and from the built-in resources.
const QString kCode = QStringLiteral("2468");

// Without a lesson the plant runs as soon as a trainee has joined; with one it waits for the start
// message.
struct Class : classtest::LoopbackClass {
    explicit Class(const QByteArray& lesson_text = {}, int speed_index = lesson::kNormalSpeed)
        : LoopbackClass(kCode, lesson_text, speed_index) {}
};

// For messages that carry nothing but their type, such as start.
QJsonObject typed(const char* type) {
    return {{QStringLiteral("type"), QLatin1String(type)}};
}

// ---- The page over HTTP.

struct Response {
    // The status line and the headers, up to but not including the blank line.
    QByteArray head;
    QByteArray body;
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : head.split('\n')) {
            // Header names are compared without regard to case, as HTTP requires. Splitting at the
            // newline leaves a carriage return at the end of the line, which trimmed() takes off
            // together with the space after the colon.
            if (line.toLower().startsWith(name.toLower() + ":")) {
                return line.mid(name.size() + 1).trimmed();
            }
        }
        return {};
    }
};

// Sends one request and reads until the server closes the connection, so it depends on the server
// closing after its answer. The wait must turn the event loop, since the server answering is in
// this same process. Connecting can block, because the system completes a connection to a
// listening port before the server accepts it.
Response http(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(classtest::kWaitMs));
    socket.write(request);
    QByteArray all;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            all += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        classtest::kWaitMs));
    all += socket.readAll();
    const qsizetype end = all.indexOf("\r\n\r\n");
    // The body begins past the four bytes of the blank line; if there is no blank line, the body
    // is empty.
    return {all.left(end), end < 0 ? QByteArray() : all.mid(end + 4)};
}

TEST(TraineePage, IsServedInTheBrowsersLanguageWithStrictHeaders) {
    Class c;
    // The language rows pin down how a choice is made. Swedish at 0.6 beats English at 0.4
    // although it is named second; German is not offered, so Swedish at 0.5 is taken; q=0 rules
    // Swedish out and French is not offered, which leaves English. A query after the path does not
    // change which page is served, and a path with dots is not resolved to the script.
    const struct {
        QByteArray path;
        QByteArray languages;
        const char* status;
        const char* type;
        const char* holds;
    } cases[] = {
        {"/", "", "200", "text/html", "<html lang=\"en\">"},
        {"/", "en-GB,en;q=0.9", "200", "text/html", ">Join</button>"},
        {"/", "sv-SE,sv;q=0.9,en;q=0.8", "200", "text/html", ">Gå med</button>"},
        {"/?x=1", "de,sv;q=0.5", "200", "text/html", "<html lang=\"sv\">"},
        {"/", "en;q=0.4,sv;q=0.6", "200", "text/html", "<html lang=\"sv\">"},
        {"/", "sv;q=0,fr", "200", "text/html", "<html lang=\"en\">"},
        {"/page.js", "", "200", "text/javascript", "new WebSocket"},
        {"/page.css", "", "200", "text/css", "#canvas"},
        {"/favicon.ico", "", "404", "text/plain", ""},
        {"/../page.js", "", "404", "text/plain", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path.toStdString() + " " + test.languages.toStdString());
        QByteArray request = "GET " + test.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!test.languages.isEmpty()) {
            request += "Accept-Language: " + test.languages + "\r\n";
        }
        const Response response = http(c.port(), request + "\r\n");
        EXPECT_TRUE(response.head.startsWith("HTTP/1.1 " + QByteArray(test.status)))
            << response.head.left(60).toStdString();
        EXPECT_TRUE(response.header("Content-Type").startsWith(test.type));
        // The length must count bytes, not characters: the å of the Swedish page takes two bytes
        // in UTF-8.
        EXPECT_EQ(response.header("Content-Length").toLongLong(), response.body.size());
        EXPECT_TRUE(response.body.contains(test.holds));
        if (QByteArray(test.status) == "200") {
            const QByteArray policy = response.header("Content-Security-Policy");
            EXPECT_TRUE(policy.contains("default-src 'none'")) << policy.toStdString();
            EXPECT_TRUE(policy.contains("script-src 'self'"));
            EXPECT_TRUE(policy.contains("connect-src 'self'"));
            // Rules out 'unsafe-inline' and 'unsafe-eval' alike, so the page cannot come to depend
            // on inline scripts or styles without failing here.
            EXPECT_FALSE(policy.contains("unsafe"));
            EXPECT_EQ(response.header("Cache-Control"), "no-store");
            EXPECT_EQ(response.header("X-Content-Type-Options"), "nosniff");
            // Nothing from elsewhere.
            EXPECT_FALSE(response.body.contains("http://"));
            EXPECT_FALSE(response.body.contains("https://"));
        }
    }
    EXPECT_TRUE(http(c.port(), "POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
                    .head.startsWith("HTTP/1.1 405"));
}

// Reads the file from the program's resources rather than through the server, so the page is seen
// with its placeholders still in it.
QByteArray page_resource(const char* name) {
    QFile file(QStringLiteral(":/trainee/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Every text the page and its script show is in the catalogue's list, and
// Swedish has each of them.
TEST(TraineePage, EveryTextOfThePageIsTranslated) {
    std::set<QString> listed;
    for (const char* text : classroom::page_texts()) {
        listed.insert(QString::fromUtf8(text));
    }
    std::set<QString> used;
    const QString html = QString::fromUtf8(page_resource("index.html"));
    // A key runs between two pairs of @ signs and cannot contain that sign itself.
    static const QRegularExpression placeholder(QStringLiteral("@@([^@]+)@@"));
    for (auto it = placeholder.globalMatch(html); it.hasNext();) {
        const QString key = it.next().captured(1);
        // These two placeholders do not stand for texts to translate, so they are left out of the
        // check.
        if (key != QStringLiteral("language") && key != QStringLiteral("texts")) {
            used.insert(key);
        }
    }
    const QString script = QString::fromUtf8(page_resource("page.js"));
    // t('...') and the texts of the script's tables of words.
    static const QRegularExpression call(QStringLiteral("\\bt\\('([^']+)'"));
    // The match ends at the first closing brace, so these tables must stay flat: a nested object
    // would hide the words after it.
    static const QRegularExpression table(
        QStringLiteral("(?:PRIORITY_TEXT|STATE_TEXT) = \\{([^}]*)\\}"));
    // Takes the words after a colon and not the keys, so an entry like high: 'High' yields High.
    // As with the other patterns, the text must be a literal in single quotes to be found.
    static const QRegularExpression quoted(QStringLiteral(":\\s*'([^']+)'"));
    // The text is the second argument; the first must hold no comma for the pattern to match.
    static const QRegularExpression response(QStringLiteral("showResponse\\([^,]+, '([^']+)'"));
    for (const QRegularExpression* pattern : {&call, &response}) {
        for (auto it = pattern->globalMatch(script); it.hasNext();) {
            used.insert(it.next().captured(1));
        }
    }
    for (auto it = table.globalMatch(script); it.hasNext();) {
        const QString body = it.next().captured(1);
        for (auto words = quoted.globalMatch(body); words.hasNext();) {
            used.insert(words.next().captured(1));
        }
    }
    // Guards the patterns themselves: if the script were rewritten so that they matched little,
    // the loop below would pass with hardly anything to check.
    EXPECT_GT(used.size(), 30u);
    const classroom::ClassTexts texts;
    for (const QString& text : used) {
        EXPECT_TRUE(listed.count(text) == 1) << "not listed: " << text.toStdString();
        // A Swedish text equal to the English one counts as missing, so a word spelled alike in
        // both languages would fail here.
        EXPECT_NE(texts.text("TraineePage", text.toUtf8().constData(), QStringLiteral("sv")), text)
            << "no Swedish for: " << text.toStdString();
    }
}

// ---- The picture on the wire.

// The picture as a client keeps it from the "picture" messages alone.
struct WirePicture {
    struct Item {
        QJsonArray entry;  // the full form
        // A removed item is kept and marked, because the server may later bring it back with the
        // short form, which needs the stored entry to build on.
        bool hidden = false;
    };
    std::map<qint64, Item> items;
    // Ids in drawing order. A hidden item keeps its place until it is sent again.
    std::vector<qint64> order;
    // The version of the last message applied, which settled_picture() compares with the server's.
    std::uint64_t version = 0;

    // Messages must be applied in the order they came and none left out, since each one that is
    // not full builds on the state before it.
    void apply(const QJsonObject& message) {
        if (message.value(QStringLiteral("full")).toBool()) {
            items.clear();
            order.clear();
        }
        for (const QJsonValue value : message.value(QStringLiteral("items")).toArray()) {
            const QJsonArray entry = value.toArray();
            const qint64 id = entry[0].toInteger();
            Item item;
            if (entry.size() == 2) {
                ASSERT_EQ(items.count(id), 1u) << "a short form for an unknown item";
                item = items[id];
                // The short form is the id and the label's words; the words are at index 6 of the
                // full form. The rest of the entry stays as last sent.
                item.entry[6] = entry[1];
            } else {
                item.entry = entry;
            }
            item.hidden = false;
            // An item sent again counts as drawn last: with the order 1, 2, 3, sending item 2
            // gives 1, 3, 2. Leaving out the erase would put it in the list twice.
            std::erase(order, id);
            order.push_back(id);
            items[id] = item;
        }
        // Removals are handled after the items, so an id in both lists ends up hidden. An id the
        // client does not know is passed over.
        for (const QJsonValue id : message.value(QStringLiteral("removed")).toArray()) {
            if (items.count(id.toInteger()) > 0) {
                items[id.toInteger()].hidden = true;
            }
        }
        version = static_cast<std::uint64_t>(message.value(QStringLiteral("version")).toInteger());
    }
    // The items drawn, in order, without their ids.
    std::vector<QJsonArray> drawn() const {
        std::vector<QJsonArray> all;
        for (const qint64 id : order) {
            if (!items.at(id).hidden) {
                QJsonArray entry = items.at(id).entry;
                // Without the id, pictures that number their items differently can still be
                // compared.
                entry.removeFirst();
                all.push_back(entry);
            }
        }
        return all;
    }
};

// A picture's items as the wire writes them, without ids.
std::vector<QJsonArray> drawn(const PictureGraphics& picture) {
    // Asking from version 0 gives the whole picture in the server's own encoding, so the entries
    // can be compared directly with those WirePicture has kept.
    const std::optional<QJsonObject> whole = classroom::picture_message(picture, 0);
    std::vector<QJsonArray> all;
    for (const QJsonValue value : whole->value(QStringLiteral("items")).toArray()) {
        QJsonArray entry = value.toArray();
        entry.removeFirst();
        all.push_back(entry);
    }
    return all;
}

// The same plant drawn afresh as the operator window draws it: the symbols,
// the labels of the start, then one step a tick with its labels, and the
// trainee's commands after the steps they were given at.
std::vector<QJsonArray> fresh_recording(const classroom::Trainee& trainee) {
    PictureGraphics picture;
    PlantRunner runner(picture, {.keep_history = false, .keep_backtrack = false});
    for (VVS* k = runner.circuit().first; k != nullptr; k = k->nextkomp()) {
        k->rita();
    }
    redraw_labels(runner.circuit().first);
    std::size_t next = 0;
    while (true) {
        // Commands stamped with the present step are given before the plant moves on, and before
        // the test for the end, so one given at the trainee's last step is included too. With a
        // command at step 8 and the trainee at step 20, the runner reaches 8, takes the command,
        // then makes twelve more steps.
        while (next < trainee.commands().size() && trainee.commands()[next].step == runner.step()) {
            EXPECT_TRUE(runner.give(trainee.commands()[next++]).ok());
        }
        if (runner.step() == trainee.runner().step()) {
            break;
        }
        // One step at a time, because both the commands and the end are found by equality of
        // steps; a longer stride could jump past either and the loop would not end.
        lesson::advance_pace(runner, nullptr, 1, true);
    }
    return drawn(picture);
}

// Waits for a picture message after which the server has drawn nothing more
// yet, so that the client's copy can be held against the server's plant.
std::optional<QJsonObject> settled_picture(TestClient& client, WirePicture& wire,
                                           const classroom::Trainee& trainee,
                                           std::uint64_t after_step) {
    // Each message is applied even when it does not settle the matter, because the later ones
    // build on it. Equal versions mean the copy is up to date at this moment, so the comparison
    // must follow without another wait. `after_step` makes sure the plant has run far enough for
    // earlier commands to show.
    while (std::optional<QJsonObject> message = client.next(QStringLiteral("picture"))) {
        wire.apply(*message);
        if (trainee.picture().version() == wire.version && trainee.runner().step() >= after_step) {
            return message;
        }
    }
    return std::nullopt;
}

// The client's copy is held against two pictures: the server's own, which tests the messages, and
// a plant run again from the trainee's commands, which tests what the server drew.
TEST(TraineePage, AJoinedClientsPictureIsAFreshRecordingOfThePlant) {
    Class c;
    TestClient anna(c.port());
    ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
    WirePicture wire;
    // The first picture must be applied before any later one, as it alone carries the full entries
    // and the fonts.
    const std::optional<QJsonObject> first = anna.next(QStringLiteral("picture"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->value(QStringLiteral("full")).toBool());
    EXPECT_FALSE(first->value(QStringLiteral("fonts")).toArray().isEmpty());
    wire.apply(*first);
    // The symbols of all sixteen components and their labels.
    EXPECT_GT(wire.drawn().size(), 100u);

    anna.send({{QStringLiteral("type"), QStringLiteral("command")},
               {QStringLiteral("text"), QStringLiteral("open:P1")}});
    ASSERT_TRUE(settled_picture(anna, wire, c.trainee(), 8));
    anna.send({{QStringLiteral("type"), QStringLiteral("command")},
               {QStringLiteral("text"), QStringLiteral("close:V1")}});
    ASSERT_TRUE(settled_picture(anna, wire, c.trainee(), 20));
    // fresh_recording() replays this list, so both commands must be in it before the pictures are
    // compared.
    ASSERT_EQ(c.trainee().commands().size(), 2u);
    EXPECT_EQ(wire.drawn(), drawn(c.trainee().picture()));
    EXPECT_EQ(wire.drawn(), fresh_recording(c.trainee()));

    // A second connection with the token takes over and gets the whole
    // picture at once, the same.
    TestClient again(c.port());
    again.send({{QStringLiteral("type"), QStringLiteral("rejoin")},
                {QStringLiteral("token"), c.trainee().token()}});
    WirePicture rejoined;
    const std::optional<QJsonObject> whole = again.next(QStringLiteral("picture"));
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->value(QStringLiteral("full")).toBool());
    rejoined.apply(*whole);
    // With 0 as the step, matching versions are enough. It still takes one more picture message
    // after the full one, which the running plant provides.
    ASSERT_TRUE(settled_picture(again, rejoined, c.trainee(), 0));
    EXPECT_EQ(rejoined.drawn(), drawn(c.trainee().picture()));
}

// The plant of `snapshot` drawn as the operator window draws it after a
// restore: every symbol, then every label.
std::vector<QJsonArray> restored_picture(const std::string& snapshot) {
    PictureGraphics picture;
    PlantRunner runner(picture, {.keep_history = false, .keep_backtrack = false});
    Result<snapshot::PlantState> state = snapshot::from_text(snapshot);
    EXPECT_TRUE(state.ok()) << state.status().message();
    runner.restore(*state);
    // Drops whatever has been drawn so far, so that the list holds just the symbols followed by
    // the labels.
    picture.clear();
    for (VVS* k = runner.circuit().first; k != nullptr; k = k->nextkomp()) {
        k->rita();
    }
    redraw_labels(runner.circuit().first);
    return drawn(picture);
}

// The state of a plant that has not taken a step, used to show that a restored picture differs
// from it.
std::string cold_snapshot() {
    PictureGraphics picture;
    const PlantRunner runner(picture, {.keep_history = false, .keep_backtrack = false});
    return snapshot::to_text(runner.capture());
}

// A picture's items without their order: the same elements, labels and
// colours, whichever was drawn last.
std::multiset<QString> items_of(const std::vector<QJsonArray>& items) {
    // A multiset, so that two equal items count as two. The entries are turned into compact JSON
    // text because QJsonArray has no ordering of its own to sort by.
    std::multiset<QString> all;
    for (const QJsonArray& item : items) {
        all.insert(QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact)));
    }
    return all;
}

// A class saved and brought back as --resume does (its class.resume read
// back from the folder): the rejoined trainee's picture, from the picture
// messages alone, is their plant at the saved snapshot as the window draws
// it after a restore; once it runs on, every element and label is as on the
// plant drawn afresh through the trainee's commands.
TEST(TraineePage, AResumedTraineesPictureIsTheirPlants) {
    QTemporaryDir results;
    classroom::ClassOptions options;
    options.address = QHostAddress(QHostAddress::LocalHost);
    options.port = 0;
    options.code = kCode;
    options.results_dir = results.path();
    {
        // This server and its client live in this block alone, so both are gone before the class
        // is read back, and what follows rests on the saved folder.
        ClassServer before(options, nullptr);
        ASSERT_TRUE(before.listen().ok());
        TestClient anna(before.port());
        ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
        // Waiting for a step after each command spreads them out: the second is given at step 15
        // or later and the class is saved at step 30 or later. A mistake in the step a command is
        // stored with would therefore show in the replay.
        for (const auto& [text, until] : {std::pair{"open:P1", 15}, std::pair{"close:V2", 30}}) {
            anna.send({{QStringLiteral("type"), QStringLiteral("command")},
                       {QStringLiteral("text"), QLatin1String(text)}});
            ASSERT_TRUE(anna.next(QStringLiteral("given")));
            ASSERT_TRUE(anna.next_state([until](const QJsonObject& state) {
                return state[QStringLiteral("step")].toInteger() >= until;
            }));
        }
        const Status saved = before.save();
        ASSERT_TRUE(saved.ok()) << saved.message();
    }
    Result<classroom::SavedClass> read = classroom::read_saved_class(results.path());
    ASSERT_TRUE(read.ok()) << read.status().message();
    ASSERT_EQ(read->trainees.size(), 1u);
    const classroom::SavedTrainee& saved = read->trainees[0];
    ClassServer after(options, nullptr);
    // Resuming comes before listening, so the trainees and their tokens are in place when the
    // first client can connect.
    const Status resumed = after.resume(*read);
    ASSERT_TRUE(resumed.ok()) << resumed.message();
    ASSERT_TRUE(after.listen().ok());
    const classroom::Trainee& trainee = *after.trainees().at(0);
    ASSERT_EQ(trainee.runner().step(), saved.step);
    ASSERT_EQ(trainee.commands().size(), 2u);

    TestClient again(after.port());
    again.send({{QStringLiteral("type"), QStringLiteral("rejoin")},
                {QStringLiteral("token"), trainee.token()}});
    WirePicture wire;
    const std::optional<QJsonObject> whole = again.next(QStringLiteral("picture"));
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->value(QStringLiteral("full")).toBool());
    wire.apply(*whole);
    // Connecting and rejoining have turned the event loop meanwhile, so this also requires that
    // the plant did not run on before its trainee was back.
    EXPECT_EQ(wire.drawn(), restored_picture(saved.snapshot));
    // Its labels show the plant's values, not those of a cold plant.
    EXPECT_NE(items_of(wire.drawn()), items_of(restored_picture(cold_snapshot())));

    ASSERT_TRUE(settled_picture(again, wire, trainee, saved.step + 5));
    // Order counts here, since the client must follow the server's own picture exactly.
    EXPECT_EQ(wire.drawn(), drawn(trainee.picture()));
    // Order is left out here: the restored plant was drawn symbols first and labels after, while
    // the fresh one has its items in the order they changed over the whole run.
    EXPECT_EQ(items_of(wire.drawn()), items_of(fresh_recording(trainee)));
}

// Goes through two phases on one connection: first the plant stands still and no picture may come,
// then it runs and each picture may hold just label words and the clock.
TEST(TraineePage, OnlyWhatChangedIsSent) {
    // A lesson holds the plant in its briefing until start.
    Class c(
        "format = 1\ntitle = \"Still\"\npass_mark = 50\n[[check]]\nname = \"Pump on\"\nweight = "
        "1\nkind = \"end\"\ncondition = \"P1.speed > 0.5\"\n[end]\nat = \"1:00\"\n");
    TestClient anna(c.port());
    ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
    WirePicture wire;
    const std::optional<QJsonObject> first = anna.next(QStringLiteral("picture"));
    ASSERT_TRUE(first);
    wire.apply(*first);
    // The ids sent on joining; while the plant runs, each item must be one of these.
    std::set<qint64> known;
    for (const auto& [id, item] : wire.items) {
        known.insert(id);
    }
    // While the plant stands still, nothing more comes; a press's answer
    // comes after whatever was sent before it.
    QTest::qWait(3 * ClassServer::kTickMs);
    anna.send({{QStringLiteral("type"), QStringLiteral("press")},
               {QStringLiteral("x"), 1},
               {QStringLiteral("y"), 1}});
    std::optional<QJsonObject> answer;
    // next_any() is needed here, as next() would silently drop the very picture messages this loop
    // is meant to catch.
    while ((answer = anna.next_any())) {
        const QString type = answer->value(QStringLiteral("type")).toString();
        ASSERT_NE(type, QStringLiteral("picture")) << "a picture of a plant that stands still";
        if (type == QStringLiteral("menu")) {
            break;
        }
    }
    ASSERT_TRUE(answer);

    anna.send(typed("start"));
    anna.send({{QStringLiteral("type"), QStringLiteral("command")},
               {QStringLiteral("text"), QStringLiteral("open:P1")}});
    // Running: each tick's message holds only labels whose words changed,
    // each in its short form, and the clock once a second.
    int messages = 0;
    int changed_labels = 0;
    int clocks = 0;
    while (messages < 15) {
        const std::optional<QJsonObject> delta = anna.next(QStringLiteral("picture"));
        ASSERT_TRUE(delta);
        ++messages;
        EXPECT_FALSE(delta->value(QStringLiteral("full")).toBool());
        EXPECT_FALSE(delta->contains(QStringLiteral("fonts")));
        clocks += delta->contains(QStringLiteral("clock")) ? 1 : 0;
        for (const QJsonValue value : delta->value(QStringLiteral("items")).toArray()) {
            const QJsonArray entry = value.toArray();
            ASSERT_EQ(entry.size(), 2) << "more than a label's words";
            EXPECT_EQ(known.count(entry[0].toInteger()), 1u);
            ++changed_labels;
        }
        wire.apply(*delta);
    }
    // A message may bring the clock alone, so the labels are counted to show that the loop above
    // had items to check.
    EXPECT_GT(changed_labels, 0);
    EXPECT_GE(clocks, 2);
    ASSERT_TRUE(settled_picture(anna, wire, c.trainee(), 0));
    EXPECT_EQ(wire.drawn(), drawn(c.trainee().picture()));
}

// ---- Presses.

TEST(TraineePage, APressFindsTheElementAsTheWindowDoes) {
    Class c;
    TestClient anna(c.port());
    ASSERT_FALSE(anna.join(kCode, QStringLiteral("Anna")).isEmpty());
    // The presses are placed relative to the plant's own coordinates, so moving a component in the
    // drawing does not upset the rows below.
    const Kretslopp& plant = c.trainee().runner().circuit();
    // The rows mark the edge of what counts as a hit: 19 pixels right and 19 up from P1's point
    // still finds the pump, 20 to the right does not. n3 is a component of the circuit but has no
    // menu. The last two are the corners of the picture, which are valid presses that find
    // nothing.
    const struct {
        int x;
        int y;
        const char* element;  // null: none
        bool pump;
    } cases[] = {
        {plant.p1->get_x(), plant.p1->get_y(), "P1", true},
        {plant.p1->get_x() + 19, plant.p1->get_y() - 19, "P1", true},
        {plant.p1->get_x() + 20, plant.p1->get_y(), nullptr, false},
        {plant.v1->get_x() - 14, plant.v1->get_y() + 9, "V1", false},
        {plant.v4->get_x(), plant.v4->get_y(), "V4", false},
        {plant.n3->get_x(), plant.n3->get_y(), nullptr, false},
        {0, 0, nullptr, false},
        {789, 570, nullptr, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.x) + "," + std::to_string(test.y));
        anna.send({{QStringLiteral("type"), QStringLiteral("press")},
                   {QStringLiteral("x"), test.x},
                   {QStringLiteral("y"), test.y}});
        const std::optional<QJsonObject> menu = anna.next(QStringLiteral("menu"));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->value(QStringLiteral("x")).toInt(), test.x);
        EXPECT_EQ(menu->value(QStringLiteral("y")).toInt(), test.y);
        if (test.element == nullptr) {
            // A miss is still answered with a menu message, but the key is absent rather than
            // null.
            EXPECT_FALSE(menu->contains(QStringLiteral("element")));
            continue;
        }
        EXPECT_EQ(menu->value(QStringLiteral("element")).toString(), QLatin1String(test.element));
        EXPECT_EQ(menu->value(QStringLiteral("pump")).toBool(), test.pump);
        EXPECT_EQ(menu->value(QStringLiteral("gt")).toDouble(), 0.5);
        // Rows that are not a pump are taken as V1 and V4 is put right below, so a row for another
        // valve needs its own case here.
        const VVS* element =
            test.pump ? static_cast<const VVS*>(plant.p1) : static_cast<const VVS*>(plant.v1);
        if (QLatin1String(test.element) == QLatin1String("V4")) {
            element = plant.v4;
        }
        // The menu's place follows the element and not the press: both hits on P1 must give the
        // same corner, 20 pixels left of its point and 60 above.
        EXPECT_EQ(menu->value(QStringLiteral("menu_x")).toInt(), element->get_x() - 20);
        EXPECT_EQ(menu->value(QStringLiteral("menu_y")).toInt(), element->get_y() - 60);
    }
    // Presses off the picture or not at whole pixels are refused.
    const QJsonValue bad[][2] = {
        {-1, 10}, {10, 571}, {790, 10}, {1.5, 10}, {QStringLiteral("5"), 10}, {10, QJsonValue()},
    };
    // The valid range is 0 to 789 across and 0 to 570 down, so -1, 790 and 571 each lie one pixel
    // outside. The others are a fraction, a number written as text and a null.
    for (const auto& [x, y] : bad) {
        anna.send({{QStringLiteral("type"), QStringLiteral("press")},
                   {QStringLiteral("x"), x},
                   {QStringLiteral("y"), y}});
        // Reading one error for each press keeps the answers in step with the presses, so an
        // unanswered press shows up as an empty text.
        EXPECT_TRUE(anna.error_text().contains(QStringLiteral("press")));
    }
}

// A client in Swedish reads the default alarms' texts in Swedish, with the
// likely cause and what to do.
TEST(TraineePage, AlarmsComeInTheClientsLanguageWithTheirResponse) {
    // An index into lesson::kSpeeds, not a factor; it has to be looked at again if that table
    // changes.
    constexpr int kSpeedX5 = 4;
    Class c({}, kSpeedX5);
    TestClient anna(c.port());
    // The message is built by hand because TestClient::join() sends no language.
    anna.send({{QStringLiteral("type"), QStringLiteral("join")},
               {QStringLiteral("code"), kCode},
               {QStringLiteral("name"), QStringLiteral("Anna")},
               {QStringLiteral("language"), QStringLiteral("sv")}});
    ASSERT_TRUE(anna.next(QStringLiteral("joined")));
    // With the inlet valve closed the running pump gives no flow: P1-NOFLOW.
    for (const char* text : {"close:V1", "open:P1"}) {
        anna.send({{QStringLiteral("type"), QStringLiteral("command")},
                   {QStringLiteral("text"), QLatin1String(text)}});
    }
    std::optional<QJsonObject> alarm;
    while (!alarm) {
        // The alarm depends on how the plant develops, so a message may take longer than the usual
        // wait, and the first lists may hold other alarms or none.
        const std::optional<QJsonObject> alarms = anna.next(QStringLiteral("alarms"), 30000);
        ASSERT_TRUE(alarms);
        for (const QJsonValue value : alarms->value(QStringLiteral("alarms")).toArray()) {
            if (value[QStringLiteral("tag")].toString() == QStringLiteral("P1-NOFLOW")) {
                alarm = value.toObject();
            }
        }
    }
    EXPECT_EQ(alarm->value(QStringLiteral("message")).toString(),
              QStringLiteral("P1 ska gå men ger inget flöde"));
    EXPECT_FALSE(alarm->value(QStringLiteral("cause")).toString().isEmpty());
    EXPECT_FALSE(alarm->value(QStringLiteral("action")).toString().isEmpty());
    // The runner's definitions hold the untranslated texts, so a cause equal to the definition's
    // would mean that the message was not translated.
    const AlarmSet& set = c.trainee().runner().alarms();
    for (const AlarmDefinition& definition : set.definitions()) {
        if (definition.tag == "P1-NOFLOW") {
            EXPECT_NE(alarm->value(QStringLiteral("cause")).toString().toStdString(),
                      definition.cause);
        }
    }
    // The time arrives as text for display, with a colon as in 0:10, and not as a number of
    // seconds.
    EXPECT_TRUE(alarm->value(QStringLiteral("time")).toString().contains(QLatin1Char(':')));
}

}  // namespace
