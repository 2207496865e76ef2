// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/ClassServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QWebSocket>
#include <algorithm>

#include "classroom/ClassProblems.h"
#include "classroom/PictureMessage.h"
#include "classroom/Results.h"
#include "model/PlantTime.h"
#include "model/PlantValues.h"

namespace classroom {

namespace {

// Runs a class over one port, which serves both the trainee's page and the WebSocket.
// take_connections holds a new socket in requests_ until read_request has its head and answers it
// or hands it to websockets_; take_websocket then enters it in clients_. A client gets a seat by
// join or rejoin. Seats outlive connections: Seat::socket is null while the trainee is away. tick
// moves the plants and sends the seated clients what changed. Client::seat and Seat::socket point
// at each other, and whatever closes a WebSocket must call dropped to undo both.
constexpr qsizetype kMaxCommandLength = 200;

QString random_token() {
    // 128 bits from the system's random source, as hex.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString token;
    for (const quint32 word : words) {
        // Padded to 8 digits: 0x1f becomes "0000001f". Unpadded, a small word would make the token
        // shorter than the 32 digits is_token demands of a save.
        token += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    }
    return token;
}

QString text_in(const lesson::Text& text, const QString& language) {
    return QString::fromStdString(text.in(language.toStdString()));
}

QJsonObject typed(const char* type) {
    QJsonObject message;
    message.insert(QStringLiteral("type"), QLatin1String(type));
    return message;
}

// The speed as a JSON number: its label is "×N", the number follows the sign.
double speed_value(int index) {
    // Decoded before it is cut: "×" is two bytes in UTF-8 but one QChar, so mid(1) takes off just
    // the sign, and "×4" gives 4. The index is not tested and must be one of kSpeeds.
    return QString::fromUtf8(lesson::kSpeeds[static_cast<std::size_t>(index)].label)
        .mid(1)
        .toDouble();
}

// QJsonValue takes signed 64-bit integers, not unsigned ones, so each step passes through here on
// its way into a message.
qint64 as_step(std::uint64_t step) {
    return static_cast<qint64>(step);
}

}  // namespace

// Sets up the timers and signals but opens nothing: listen starts them. The lesson is kept as a
// pointer, so it must outlive the server; null means a class without one.
ClassServer::ClassServer(ClassOptions options, const lesson::Lesson* lesson, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      lesson_(lesson),
      websockets_(QStringLiteral("morvika-class"), QWebSocketServer::NonSecureMode) {
    clock_.start();
    // read_request ends its own deadline as it hands a socket over, so from there this one bounds
    // a handshake that never finishes.
    websockets_.setHandshakeTimeout(kRequestTimeoutMs);
    connect(&tcp_, &QTcpServer::pendingConnectionAvailable, this, &ClassServer::take_connections);
    connect(&websockets_, &QWebSocketServer::newConnection, this, &ClassServer::take_websocket);
    timer_.setInterval(kTickMs);
    // Qt's default timer may be off by 5 percent of its interval, and the plants are moved by
    // these ticks.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ClassServer::tick);
    // Hashed once, as the server is made: a later change to the file does not change this hash.
    if (lesson_ != nullptr) {
        lesson_sha256_ = file_sha256(QString::fromStdString(lesson_->path));
    }
    save_timer_.setInterval(options_.save_seconds * 1000);
    // A failed save is reported and the timer runs on, so the next interval tries again.
    connect(&save_timer_, &QTimer::timeout, this, [this] {
        if (Status saved = save(); !saved) {
            emit save_failed(QString::fromStdString(saved.message()));
        }
    });
    connect(&debriefs_, &Debriefs::failed, this, &ClassServer::debrief_failed);
}

ClassServer::~ClassServer() {
    // The sockets outlive the members their signals reach (they are deleted
    // as children, after them): they must not call in any more.
    for (auto& [socket, client] : clients_) {
        socket->disconnect(this);
    }
    for (auto& [socket, deadline] : requests_) {
        socket->disconnect(this);
    }
}

// The timers start only once the port is open, so after a failure nothing ticks or saves.
Status ClassServer::listen() {
    if (!tcp_.listen(options_.address, options_.port)) {
        return Status::error(QStringLiteral("cannot listen on %1:%2: %3")
                                 .arg(options_.address.toString())
                                 .arg(options_.port)
                                 .arg(tcp_.errorString())
                                 .toStdString());
    }
    timer_.start();
    if (!save_folder().isEmpty()) {
        save_timer_.start();
    }
    return {};
}

// The ticks and saves end first, so nothing moves while the clients are let go. The seats stay,
// and with them the trainees whose results may still be written.
void ClassServer::stop() {
    timer_.stop();
    save_timer_.stop();
    tcp_.close();
    // Copied out first, because dropped erases from clients_ and would break a loop over it.
    std::vector<QWebSocket*> sockets;
    for (const auto& [socket, client] : clients_) {
        sockets.push_back(socket);
    }
    for (QWebSocket* socket : sockets) {
        socket->close(QWebSocketProtocol::CloseCodeGoingAway,
                      QStringLiteral("the class has ended"));
        // Sent before the server goes, even with no event loop after it.
        socket->flush();
        // Frees the seat now rather than when the disconnected signal comes; that later call then
        // finds no client and does nothing.
        dropped(socket);
    }
}

// In the order of joining. The pointers hold until the trainee is removed: a seat owns its trainee
// through a pointer, so a growing list does not move it.
std::vector<const Trainee*> ClassServer::trainees() const {
    std::vector<const Trainee*> all;
    all.reserve(seats_.size());
    for (const auto& seat : seats_) {
        all.push_back(seat->trainee.get());
    }
    return all;
}

// Writes the results with every trainee's solution; without a results folder it succeeds and
// writes nothing. The first `all` is the class, the second those whose solutions are written: tick
// passes only the lessons just ended there. The debriefs are queued only after the writing
// succeeded, since they need the solutions in place.
Status ClassServer::write_results() {
    if (options_.results_dir.isEmpty()) {
        return {};
    }
    const std::vector<const Trainee*> all = trainees();
    if (Status written = classroom::write_results(options_.results_dir, all, all, lesson_);
        !written) {
        return written;
    }
    for (const auto& seat : seats_) {
        queue_debrief(*seat, options_.results_dir);
    }
    return {};
}

Trainee* ClassServer::trainee(const QString& token) {
    Seat* seat = find_seat(token);
    return seat != nullptr ? seat->trainee.get() : nullptr;
}

// The pointer holds until the seat is removed, even as others join, as seats_ holds pointers to
// seats and not the seats themselves. Client::seat depends on this. Null for an unknown token.
ClassServer::Seat* ClassServer::find_seat(const QString& token) {
    for (const auto& seat : seats_) {
        if (seat->trainee->token() == token) {
            return seat.get();
        }
    }
    return nullptr;
}

// The same results in a folder of the caller's choice, but with no debriefs queued.
Status ClassServer::write_results_to(const QString& dir) const {
    const std::vector<const Trainee*> all = trainees();
    return classroom::write_results(dir, all, all, lesson_);
}

// Kept with the trainee first and sent second, so an absent trainee finds the message among those
// send_all repeats on their return. False means only that no seat has the token.
bool ClassServer::tell(const QString& token, const QString& text) {
    Seat* seat = find_seat(token);
    if (seat == nullptr) {
        return false;
    }
    seat->trainee->add_teacher_message(text);
    if (seat->socket != nullptr) {
        send_teacher(*seat, seat->trainee->runner().step(), text);
    }
    return true;
}

// Tells the trainee's client of a change made from outside the ticks. An absent trainee needs
// nothing, since seat sends everything on their return. After a restart, what was sent before no
// longer holds, so all of it goes again.
void ClassServer::changed(const QString& token, bool restarted) {
    Seat* seat = find_seat(token);
    if (seat == nullptr || seat->socket == nullptr) {
        return;
    }
    if (restarted) {
        send_all(*seat);
        return;
    }
    // The alarms are sent below whether or not they changed; taking the mark here keeps the next
    // tick from sending the same list again.
    seat->trainee->take_alarm_change();
    send_alarms(*seat);
    send_state(*seat);
}

bool ClassServer::remove(const QString& token) {
    const auto found = std::find_if(seats_.begin(), seats_.end(), [&](const auto& seat) {
        return seat->trainee->token() == token;
    });
    if (found == seats_.end()) {
        return false;
    }
    if (QWebSocket* socket = (*found)->socket) {
        send_error(socket, Status::problem(kRemoved, {}));
        socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("removed"));
        // Must come before the seat is erased: the client's entry points at the seat, and dropped
        // follows that pointer.
        dropped(socket);
    }
    // The file stem stays taken: results written before keep their names.
    seats_.erase(found);
    // For a connected trainee dropped has signalled once already, while the seat was still in the
    // list; this one tells that it is gone.
    emit roster_changed();
    return true;
}

// ---- HTTP: read the request's head, then hand it on or answer it.

void ClassServer::take_connections() {
    // Takes every waiting connection, since one signal may stand for several.
    while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
        if (requests_.size() >= kMaxOpenRequests) {
            // Connections that send nothing cannot crowd the class out for
            // longer than a request may take.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        // abort leads to the disconnected signal below, which clears the entry and deletes the
        // socket. The timer is the socket's child and goes with it.
        connect(deadline, &QTimer::timeout, socket, &QTcpSocket::abort);
        deadline->start(kRequestTimeoutMs);
        requests_[socket] = deadline;
        // Nothing beyond the largest request is taken in while reading it.
        socket->setReadBufferSize(kMaxRequestBytes);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read_request(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // An entry here means that the socket is still the server's to delete. One handed on
            // as a WebSocket has left requests_ and is deleted elsewhere.
            if (requests_.erase(socket) > 0) {
                socket->deleteLater();
            }
        });
        // Bytes that came before readyRead was connected raise no signal of their own, so a
        // request already here would wait until its deadline.
        if (socket->bytesAvailable() > 0) {
            read_request(socket);
        }
    }
}

// Runs anew each time bytes arrive, starting from the first byte, and returns without a word until
// the blank line that ends the head is there. Then the request is answered or handed on, once.
void ClassServer::read_request(QTcpSocket* socket) {
    if (requests_.count(socket) == 0) {
        return;
    }
    // Peeked, not read: the WebSocket server reads the same bytes again.
    const QByteArray head = socket->peek(kMaxRequestBytes);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        // The socket buffers no more than this either, so a head without its end by now could
        // never be completed.
        if (head.size() >= kMaxRequestBytes) {
            answer(socket, 431, "Request Header Fields Too Large", {},
                   "The request is too large.\n");
        }
        return;
    }
    // Split at the line feed only; the carriage return left at each line's end is taken off by
    // trimmed(). "GET /ws HTTP/1.1" gives the three parts tested below.
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> request = lines.front().trimmed().split(' ');
    if (request.size() != 3 || !request[2].startsWith("HTTP/1.")) {
        answer(socket, 400, "Bad Request", {}, "Not an HTTP request.\n");
        return;
    }
    const QByteArray& method = request[0];
    // The query is cut off: "/ws?a=1" is served as "/ws".
    const QByteArray path = request[1].split('?').front();
    bool upgrade = false;
    QByteArray accept_language;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // A line without a colon, or with nothing before it, gets an empty name and matches no
        // field. Names are compared in lower case, as HTTP ignores their case: "Upgrade:
        // WebSocket" counts as an upgrade.
        const qsizetype colon = lines[i].indexOf(':');
        const QByteArray field =
            colon > 0 ? lines[i].left(colon).trimmed().toLower() : QByteArray();
        if (field == "upgrade" && lines[i].mid(colon + 1).trimmed().toLower() == "websocket") {
            upgrade = true;
        } else if (field == "accept-language") {
            accept_language = lines[i].mid(colon + 1).trimmed();
        }
    }
    // The method comes first, so a POST is told 405 whatever its path.
    if (method != "GET") {
        answer(socket, 405, "Method Not Allowed", "Allow: GET\r\n", "Only GET is answered here.\n");
    } else if (path == "/ws" && upgrade) {
        // The deadline would otherwise abort what is by now a living WebSocket. Leaving requests_
        // and disconnecting from `this` ends every claim on the socket before the WebSocket server
        // gets it, so its later bytes do not come back to read_request.
        delete requests_[socket];
        requests_.erase(socket);
        socket->disconnect(this);
        socket->setReadBufferSize(0);  // the WebSocket bounds its messages itself
        websockets_.handleConnection(socket);
    } else if (path == "/ws") {
        answer(socket, 400, "Bad Request", {}, "/ws takes WebSocket connections only.\n");
    } else if (const std::optional<PageFile> file =
                   page_file(path, page_language(accept_language), texts_)) {
        answer(socket, 200, "OK", page_headers(), file->body, file->content_type);
    } else {
        answer(socket, 404, "Not Found", {},
               "Nothing is served here: the trainee's page is at /.\n");
    }
}

// Sends a whole answer and ends the connection. The length is counted in bytes of the body, so a
// body in UTF-8 with letters beyond ASCII is not cut short.
void ClassServer::answer(QTcpSocket* socket, int status, const QByteArray& reason,
                         const QByteArray& extra_headers, const QByteArray& body,
                         const QByteArray& content_type) {
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\n";
    response += "Content-Type: " + content_type + "\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // extra_headers is empty or whole lines, each with its own "\r\n", as in "Allow: GET\r\n". The
    // "\r\n" after it is the blank line that ends the head.
    response += "Connection: close\r\n" + extra_headers + "\r\n" + body;
    socket->write(response);
    // Closes once the answer has gone out. The deadline is still running, so a client that does
    // not take its answer is aborted in the end; either way the disconnected handler clears up.
    socket->disconnectFromHost();
    // What is left unread stays unread: the connection is closing.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
}

// ---- WebSocket connections and their messages.

void ClassServer::take_websocket() {
    while (QWebSocket* socket = websockets_.nextPendingConnection()) {
        socket->setParent(this);
        // Both limits are needed: a message can come in many small frames, or in one large one.
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        Client client;
        client.peer = socket->peerAddress();
        // Until its join says otherwise, the language its browser asked
        // for as it opened the connection.
        client.language = page_language(socket->request().rawHeader("Accept-Language"));
        client.window_start = clock_.elapsed();
        clients_[socket] = client;
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& text) { received(socket, text); });
        connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] {
            // A message may still arrive after dropped has let the socket go; it is then ignored.
            if (clients_.count(socket) > 0) {
                send_error(socket, Status::problem(kBinaryMessage, {}));
                socket->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported);
                dropped(socket);
            }
        });
        // Every connection ends here, however it was closed. dropped may have run before, which
        // does no harm; the deletion waits for this signal, so code that has just closed a socket
        // may still use it.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            dropped(socket);
            socket->deleteLater();
        });
    }
}

// Takes a connection out of the class and marks its trainee absent; the seat stays for their
// return. A second call for the same socket does nothing. The Client is gone afterwards, so a
// caller holding a reference to it, as received does, must not touch it again.
void ClassServer::dropped(QWebSocket* socket) {
    const auto found = clients_.find(socket);
    if (found == clients_.end()) {
        return;
    }
    Seat* seat = found->second.seat;
    // Erased before roster_changed goes out, so whoever listens finds the client gone already. A
    // seat that has another socket by now is left alone.
    clients_.erase(found);
    if (seat != nullptr && seat->socket == socket) {
        seat->socket = nullptr;
        seat->trainee->set_connected(false);
        emit roster_changed();
    }
}

// Handles one text message: the rate first, then the JSON, then the type. A message that is wrong
// in itself is answered with an error and the connection stays; too many of them close it.
void ClassServer::received(QWebSocket* socket, const QString& text) {
    const auto found = clients_.find(socket);
    if (found == clients_.end()) {
        return;  // closing already
    }
    Client& client = found->second;
    const qint64 now = clock_.elapsed();
    // Counted in windows of a second, not over the last second: with a window begun at 5000 ms, a
    // message at 5999 counts in it and one at 6000 begins the next.
    if (now - client.window_start >= 1000) {
        client.window_start = now;
        client.window_messages = 0;
    }
    // Counted before the test, so kMaxMessagesPerSecond messages pass and the one after them
    // closes the connection. Broken messages count too, as they have not been parsed yet.
    if (++client.window_messages > kMaxMessagesPerSecond) {
        send_error(socket,
                   Status::problem(kTooManyMessages, {problem::whole(kMaxMessagesPerSecond)}));
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                      QStringLiteral("too many messages"));
        dropped(socket);
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        send_error(socket, Status::problem(kNotJsonObject, {}));
        return;
    }
    const QJsonObject message = document.object();
    const QString type = message.value(QStringLiteral("type")).toString();
    // Only without a seat: a second join is refused and must not change the language. Any value
    // but "sv" gives English.
    if (client.seat == nullptr &&
        (type == QStringLiteral("join") || type == QStringLiteral("rejoin"))) {
        // The language the client asks for as it takes a seat: what it is
        // told from now on, its refusals too, is in it.
        client.language =
            message.value(QStringLiteral("language")).toString() == QStringLiteral("sv")
                ? QStringLiteral("sv")
                : QStringLiteral("en");
    }
    if (type == QStringLiteral("join")) {
        join(socket, client, message);
    } else if (type == QStringLiteral("rejoin")) {
        rejoin(socket, client, message);
    } else if (type != QStringLiteral("start") && type != QStringLiteral("command") &&
               type != QStringLiteral("press")) {
        // Tested before the seat, so an unknown type is told as such to a client that has not
        // joined, rather than asked to join first.
        send_error(socket, Status::problem(kUnknownMessageType, {}));
    } else if (client.seat == nullptr) {
        send_error(socket, Status::problem(kJoinFirst, {}));
    } else if (type == QStringLiteral("start")) {
        // The state goes out only if start did something; a start that changes nothing gets no
        // answer.
        if (client.seat->trainee->start()) {
            send_state(*client.seat);
        }
    } else if (type == QStringLiteral("press")) {
        press(socket, *client.seat, message);
    } else {
        command(socket, *client.seat, message);
    }
}

// True means that the refusal has been sent and the caller has only to return.
bool ClassServer::refused(QWebSocket* socket, const QHostAddress& peer) {
    const qint64 left = wrong_codes_.refused_for(peer.toString(), clock_.elapsed());
    if (left == 0) {
        return false;
    }
    // Rounded up to whole seconds: 1 ms left gives 1, and 1500 ms give 2499 / 1000 = 2. Rounded
    // down, a client could be told to wait 0 seconds and be refused again.
    const qint64 wait = (left + 999) / 1000;
    send_error(socket, Status::problem(kTooManyWrongCodes,
                                       {problem::whole(static_cast<std::uint64_t>(wait))}));
    return true;
}

// Counted by address, not by connection, so connecting again does not begin a new count. Trainees
// behind one address share it.
void ClassServer::wrong_code(const QHostAddress& peer) {
    wrong_codes_.wrong(peer.toString(), clock_.elapsed());
}

// Seats a new trainee, or one coming back under the same name. The code is judged before the name,
// so without it a client learns nothing of the names in the class.
void ClassServer::join(QWebSocket* socket, Client& client, const QJsonObject& message) {
    if (client.seat != nullptr) {
        send_error(socket, Status::problem(kAlreadyJoined, {}));
        return;
    }
    if (refused(socket, client.peer)) {
        return;
    }
    const QJsonValue code = message.value(QStringLiteral("code"));
    if (!code.isString() || code.toString() != options_.code) {
        wrong_code(client.peer);
        send_error(socket, Status::problem(kWrongCode, {}));
        return;
    }
    // Cleared as soon as the code is right, so a name refused below does not count as a wrong
    // code.
    wrong_codes_.right(client.peer.toString());
    const QString name = message.value(QStringLiteral("name")).toString().trimmed();
    if (const Status problem = name_problem(name); !problem) {
        send_error(socket, problem);
        return;
    }
    const QString key = name_key(name);
    for (const auto& other : seats_) {
        if (name_key(other->trainee->name()) == key) {
            // A name in use is refused here while its trainee is connected; only the token, by
            // rejoin, takes over a living connection.
            if (other->socket != nullptr) {
                send_error(socket, Status::problem(kNameTaken, {}));
                return;
            }
            // The same name and code bring an absent trainee back, as their
            // token would.
            seat(socket, client, *other);
            return;
        }
    }
    QString token = random_token();
    // The stem is chosen against those already taken and then added in folded case, so two
    // trainees' files differ by more than case. Both must happen before the next trainee joins.
    const QString stem = file_stem(name, stems_);
    stems_.insert(stem.toCaseFolded());
    auto added = std::make_unique<Seat>();
    added->trainee =
        std::make_unique<Trainee>(name, std::move(token), stem, lesson_, options_.speed_index);
    seats_.push_back(std::move(added));
    seat(socket, client, *seats_.back());
}

// Takes a seat back by its token. Unlike join it also takes the seat from a connection still open,
// as when a page is loaded again before the old connection is seen to end. An unknown token counts
// against the address like a wrong code, and the same wait applies.
void ClassServer::rejoin(QWebSocket* socket, Client& client, const QJsonObject& message) {
    if (client.seat != nullptr) {
        send_error(socket, Status::problem(kAlreadyJoined, {}));
        return;
    }
    if (refused(socket, client.peer)) {
        return;
    }
    const QString token = message.value(QStringLiteral("token")).toString();
    for (const auto& other : seats_) {
        // A missing token reads as empty and must match no seat.
        if (!token.isEmpty() && other->trainee->token() == token) {
            seat(socket, client, *other);
            return;
        }
    }
    wrong_code(client.peer);
    send_error(socket, Status::problem(kUnknownToken, {}));
}

// Ties a connection to a seat, for a new trainee and a returning one alike, and sends the client
// all it needs to show the lesson from nothing.
void ClassServer::seat(QWebSocket* socket, Client& client, Seat& seat) {
    if (seat.socket != nullptr) {
        // The newer connection takes over; the older one is told and closed.
        QWebSocket* old = seat.socket;
        send_error(old, Status::problem(kTakenOver, {}));
        old->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("taken over"));
        // Lets the old connection go before the new one is entered. Its disconnected signal,
        // coming later, then finds no client and cannot mark the trainee absent again.
        dropped(old);
    }
    client.seat = &seat;
    seat.socket = socket;
    seat.trainee->set_connected(true);
    // Taken from the connection each time, so a trainee may come back in another language;
    // send_all then repeats the texts in it.
    seat.language = client.language;
    send_all(seat);
    emit roster_changed();
}

// Brings a client from nothing to the present: who it is, the briefing, the notes, alarms and
// teacher's messages so far, the state and the picture. "joined" goes first, as it carries the
// token for a later rejoin.
void ClassServer::send_all(Seat& seat) {
    QWebSocket* socket = seat.socket;
    const Trainee& trainee = *seat.trainee;
    QJsonObject joined = typed("joined");
    joined.insert(QStringLiteral("token"), trainee.token());
    joined.insert(QStringLiteral("name"), trainee.name());
    joined.insert(QStringLiteral("speed"), speed_value(trainee.speed_index()));
    if (lesson_ != nullptr) {
        joined.insert(QStringLiteral("lesson"), text_in(lesson_->title, seat.language));
    }
    send(socket, joined);
    // The lesson is read here without a test for null, so in_briefing() may be true only in a
    // class with a lesson.
    if (trainee.in_briefing()) {
        QJsonObject briefing = typed("briefing");
        briefing.insert(QStringLiteral("title"), text_in(lesson_->title, seat.language));
        briefing.insert(QStringLiteral("description"),
                        text_in(lesson_->description, seat.language));
        send(socket, briefing);
    }
    // What the last connection was sent says nothing of this one: from zero, the senders below
    // repeat every note and take no picture or clock as seen.
    seat.notes_sent = 0;
    seat.picture_seen = 0;
    seat.clock_sent.clear();
    send_notes(seat);
    send_alarms(seat);
    for (const auto& [step, text] : trainee.teacher_messages()) {
        send_teacher(seat, step, text);
    }
    send_state(seat);
    send_picture(seat);
    // A trainee who returns after the end gets the result again, as tick sends it only once.
    if (trainee.ended()) {
        send_end(seat);
    }
}

void ClassServer::command(QWebSocket* socket, Seat& seat, const QJsonObject& message) {
    const QJsonValue text = message.value(QStringLiteral("text"));
    if (!text.isString() || text.toString().size() > kMaxCommandLength) {
        send_error(socket, Status::problem(kCommandText, {problem::whole(kMaxCommandLength)}));
        return;
    }
    // The trainee judges the command, and a refusal goes back as it is. Only a command that was
    // taken is answered with "given".
    if (Status given = seat.trainee->give(text.toString().toStdString()); !given) {
        send_error(socket, given);
        return;
    }
    QJsonObject done = typed("given");
    done.insert(QStringLiteral("step"), as_step(seat.trainee->runner().step()));
    done.insert(QStringLiteral("text"), text);
    send(socket, done);
    // Sent at once rather than at the next tick. Taking the mark clears it, so that tick does not
    // send the same list again.
    if (seat.trainee->take_alarm_change()) {
        send_alarms(seat);
    }
}

void ClassServer::press(QWebSocket* socket, Seat& seat, const QJsonObject& message) {
    const QJsonValue x = message.value(QStringLiteral("x"));
    const QJsonValue y = message.value(QStringLiteral("y"));
    // toInt() gives 0 for a number that is not whole, so 12.5 is compared with 0 and refused. With
    // a size of 100, 0 to 99 are on the picture and 100 is not.
    const auto on_picture = [](const QJsonValue& v, int size) {
        return v.isDouble() && v.toDouble() >= 0.0 && v.toDouble() < size &&
               v.toDouble() == static_cast<double>(v.toInt());
    };
    if (!on_picture(x, kPictureWidth) || !on_picture(y, kPictureHeight)) {
        send_error(socket, Status::problem(kBadPress, {problem::whole(kPictureWidth),
                                                       problem::whole(kPictureHeight)}));
        return;
    }
    send(socket, menu_message(*seat.trainee, x.toInt(), y.toInt()));
}

// ---- The plants' steps and what the clients are told of them.

void ClassServer::tick() {
    // Ten times in each span of kForgetMs, so the list of addresses does not grow for as long as
    // the server runs.
    if (clock_.elapsed() - pruned_at_ >= WrongCodes::kForgetMs / 10) {
        pruned_at_ = clock_.elapsed();
        wrong_codes_.prune(pruned_at_);
    }
    std::vector<const Seat*> ended;
    for (const auto& seat : seats_) {
        Trainee& trainee = *seat->trainee;
        // Called before the socket is looked at, so the plant of an absent trainee gets its ticks
        // too. What they miss is not queued: send_all gives it on their return.
        const TickResult result = trainee.tick();
        if (seat->socket == nullptr) {
            continue;
        }
        if (result.noted) {
            send_notes(*seat);
        }
        if (trainee.take_alarm_change()) {
            send_alarms(*seat);
        }
        send_picture(*seat);
        // An end or a hold is told at once. Otherwise a running plant's state goes out every
        // kStateTicks ticks, as send_state sets the count back to zero.
        if (result.ended || result.held) {
            send_state(*seat);
        } else if (trainee.running() && ++seat->ticks_since_state >= kStateTicks) {
            send_state(*seat);
        }
        if (result.ended) {
            // After the state, so the client has the plant's last values before it is told of the
            // end.
            send_end(*seat);
            ended.push_back(seat.get());
        }
    }
    // Done after the loop, so lessons that end in the same tick share one writing of the results.
    if (!ended.empty() && !options_.results_dir.isEmpty()) {
        // class.csv with every trainee, and the solutions of the lessons
        // just ended: the others are written at the server's end.
        // Their debriefs, in the background, once their solutions are there.
        const std::vector<const Trainee*> all = trainees();
        std::vector<const Trainee*> solutions;
        for (const Seat* seat : ended) {
            solutions.push_back(seat->trainee.get());
        }
        if (Status written =
                classroom::write_results(options_.results_dir, all, solutions, lesson_);
            !written) {
            emit results_failed(QString::fromStdString(written.message()));
        } else {
            // Queued only when the writing succeeded: a debrief needs its solution on disk.
            for (const Seat* seat : ended) {
                queue_debrief(*seat, options_.results_dir);
            }
        }
    }
    emit ticked();
}

void ClassServer::send(QWebSocket* socket, const QJsonObject& message) {
    socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

// Tells a client of a refusal in its own language. It must be called before dropped, which erases
// the client and with it the language. A failure without a key goes out as words only, with no
// "code" field.
void ClassServer::send_error(QWebSocket* socket, const Status& failure) {
    const auto client = clients_.find(socket);
    const QString language = client != clients_.end() ? client->second.language : QString();
    QJsonObject message = typed("error");
    message.insert(QStringLiteral("text"), texts_.problem_text(failure, language));
    if (const QString key = problem_key(failure); !key.isEmpty()) {
        message.insert(QStringLiteral("code"), key);
    }
    send(socket, message);
}

void ClassServer::send_state(Seat& seat) {
    // Any state sent starts the count anew, so the next regular one comes kStateTicks ticks after
    // this one, whatever caused it.
    seat.ticks_since_state = 0;
    const Trainee& trainee = *seat.trainee;
    QJsonObject values;
    for (const PlantValue* value : row_values()) {
        // The name is given with its length, as a string view need not end in a zero.
        values.insert(QLatin1String(value->name.data(), static_cast<qsizetype>(value->name.size())),
                      value->get(trainee.runner().circuit()));
    }
    QJsonObject state = typed("state");
    state.insert(QStringLiteral("step"), as_step(trainee.runner().step()));
    state.insert(QStringLiteral("running"), trainee.running());
    state.insert(QStringLiteral("frozen"), trainee.frozen());
    state.insert(QStringLiteral("speed"), speed_value(trainee.speed_index()));
    state.insert(QStringLiteral("values"), values);
    send(seat.socket, state);
}

// Sends the whole list each time, not the changes, so the client replaces what it had; an empty
// list clears it. Definitions, statuses and the lesson's texts are matched by index.
void ClassServer::send_alarms(const Seat& seat) {
    const AlarmSet& alarms = seat.trainee->runner().alarms();
    QJsonArray list;
    for (std::size_t i = 0; i < alarms.definitions().size(); ++i) {
        const AlarmStatus& status = alarms.statuses()[i];
        // An alarm that is normal but shelved stays in the list, so that the trainee can see that
        // it is shelved.
        if (status.state == AlarmState::normal && status.shelved_until == 0) {
            continue;
        }
        const AlarmDefinition& definition = alarms.definitions()[i];
        QJsonObject alarm;
        alarm.insert(QStringLiteral("tag"), QString::fromStdString(definition.tag));
        alarm.insert(QStringLiteral("priority"),
                     QString::fromUtf8(alarm_priority_name(definition.priority)));
        alarm.insert(QStringLiteral("state"), QString::fromUtf8(alarm_state_name(status.state)));
        alarm.insert(QStringLiteral("since"), as_step(status.since));
        alarm.insert(QStringLiteral("shelved"), status.shelved_until != 0);
        alarm.insert(QStringLiteral("time"),
                     QString::fromStdString(plant_clock_text(status.since)));
        // A lesson may have texts for fewer alarms than there are; null then leaves the wording to
        // the definition's own text.
        const lesson::AlarmTexts* texts = lesson_ != nullptr && i < lesson_->alarm_texts.size()
                                              ? &lesson_->alarm_texts[i]
                                              : nullptr;
        alarm.insert(QStringLiteral("message"),
                     texts_.alarm_text(definition.message, texts ? &texts->message : nullptr,
                                       seat.language));
        alarm.insert(
            QStringLiteral("cause"),
            texts_.alarm_text(definition.cause, texts ? &texts->cause : nullptr, seat.language));
        alarm.insert(
            QStringLiteral("action"),
            texts_.alarm_text(definition.action, texts ? &texts->action : nullptr, seat.language));
        list.append(alarm);
    }
    QJsonObject message = typed("alarms");
    message.insert(QStringLiteral("alarms"), list);
    send(seat.socket, message);
}

// Sends what is new in the picture since picture_seen, the clock only when its text differs from
// the last one sent, and nothing when neither changed. So it can be called at every tick at little
// cost.
void ClassServer::send_picture(Seat& seat) {
    const Trainee& trainee = *seat.trainee;
    const QString clock = QString::fromStdString(plant_clock_text(trainee.runner().step()));
    std::optional<QJsonObject> message = picture_message(trainee.picture(), seat.picture_seen);
    if (!message && clock == seat.clock_sent) {
        return;
    }
    // Only the clock moved: it still goes as a "picture" message, with an empty list of items, so
    // the client needs no other type for it.
    if (!message) {
        message = typed("picture");
        message->insert(QStringLiteral("version"),
                        static_cast<double>(trainee.picture().version()));
        message->insert(QStringLiteral("items"), QJsonArray());
    }
    if (clock != seat.clock_sent) {
        message->insert(QStringLiteral("clock"), clock);
        seat.clock_sent = clock;
    }
    seat.picture_seen = trainee.picture().version();
    send(seat.socket, *message);
}

// notes_sent is a place in the run's list of notes, kept from call to call, so each note goes once
// to a connection. It moves past kinds that are not sent as well, or they would hold up those
// behind them.
void ClassServer::send_notes(Seat& seat) {
    const lesson::LessonRun* run = seat.trainee->lesson_run();
    if (run == nullptr) {
        return;
    }
    for (; seat.notes_sent < run->notes().size(); ++seat.notes_sent) {
        const lesson::LessonNote& note = run->notes()[seat.notes_sent];
        if (note.kind == lesson::LessonAction::Kind::message) {
            QJsonObject message = typed("message");
            message.insert(QStringLiteral("step"), as_step(note.step));
            message.insert(QStringLiteral("text"), text_in(note.text, seat.language));
            send(seat.socket, message);
        } else if (note.kind == lesson::LessonAction::Kind::freeze) {
            QJsonObject freeze = typed("freeze");
            freeze.insert(QStringLiteral("step"), as_step(note.step));
            send(seat.socket, freeze);
        }
    }
}

void ClassServer::send_teacher(const Seat& seat, std::uint64_t step, const QString& text) {
    QJsonObject message = typed("teacher");
    message.insert(QStringLiteral("step"), as_step(step));
    message.insert(QStringLiteral("text"), text);
    send(seat.socket, message);
}

// Without a lesson run, or where the lesson hides the score, only the step is sent and the client
// learns no more than that it is over.
void ClassServer::send_end(const Seat& seat) {
    const lesson::LessonRun* run = seat.trainee->lesson_run();
    QJsonObject end = typed("end");
    end.insert(QStringLiteral("step"), as_step(seat.trainee->runner().step()));
    if (run != nullptr && lesson_->show_score) {
        const lesson::LessonResult result = run->result();
        end.insert(QStringLiteral("score"), result.score);
        end.insert(QStringLiteral("pass_mark"), lesson_->pass_mark);
        end.insert(QStringLiteral("passed"), result.passed);
        QJsonArray checks;
        for (std::size_t i = 0; i < result.checks.size(); ++i) {
            // result.checks and lesson_->checks are matched by index: the result has the figures,
            // the lesson the Swedish name. A check without one keeps the name in the result.
            const lesson::CheckResult& check = result.checks[i];
            // The check's Swedish name where the lesson gives one.
            const bool swedish = seat.language == QStringLiteral("sv") &&
                                 i < lesson_->checks.size() && !lesson_->checks[i].name_sv.empty();
            QJsonObject entry;
            entry.insert(QStringLiteral("name"),
                         QString::fromStdString(swedish ? lesson_->checks[i].name_sv : check.name));
            entry.insert(QStringLiteral("weight"), check.weight);
            entry.insert(QStringLiteral("deduction"), check.deduction);
            entry.insert(QStringLiteral("figure"),
                         wording::check_figure_text(check.measured, texts_.wording(seat.language)));
            checks.append(entry);
        }
        end.insert(QStringLiteral("checks"), checks);
    }
    send(seat.socket, end);
}

}  // namespace classroom
