// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class server: one TCP port that trainees' clients reach over a
// WebSocket at /ws, each trainee with a plant of their own (Trainee.h), all
// stepped by one timer at the class's speed.
//
// The port answers plain HTTP too: a request is read up to its blank line
// (at most kMaxRequestBytes, within kRequestTimeoutMs) without taking it
// from the socket; a GET of /ws asking for a WebSocket is handed whole to
// Qt's WebSocket server, a GET of the trainee's page (TraineePage.h)
// answered with it, anything else answered 404 or 405 and closed.
//
// Each trainee's plant draws on a retained picture (Trainee::picture());
// after every tick a client is sent what changed in it since the version
// it has (PictureMessage.h), the whole of it on joining, and a press on
// the picture is answered with the element it lands on.
//
// The protocol is JSON text messages, each an object with a "type" (the
// README, "Teaching a class", lists them). Whatever a client sends that is
// not a message of it (bad JSON, a binary message, more than
// kMaxMessageBytes, an unknown type, a command before joining) gets an
// error or a closed connection and changes nothing. An error is a typed
// refusal (ClassProblems.h) worded in the language the client's join or
// rejoin asked for, before it in the language of the connection's
// Accept-Language, else English. A client that sends
// more than kMaxMessagesPerSecond messages in a second is disconnected;
// an address that gives wrong codes or tokens again and again is refused
// for a growing while.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocketServer>
#include <map>
#include <memory>
#include <vector>

#include "base/Status.h"
#include "classroom/ClassOptions.h"
#include "classroom/ClassSave.h"
#include "classroom/ClassTexts.h"
#include "classroom/Debriefs.h"
#include "classroom/Trainee.h"
#include "classroom/TraineePage.h"
#include "classroom/WrongCodes.h"

class QTcpSocket;
class QWebSocket;

namespace classroom {

class ClassServer : public QObject {
    Q_OBJECT

  public:
    static constexpr int kTickMs = 200;
    // A state message every this many ticks while a plant runs: once a
    // second.
    static constexpr int kStateTicks = 5;
    static constexpr quint64 kMaxMessageBytes = 64 * 1024;
    static constexpr int kMaxMessagesPerSecond = 50;
    static constexpr qsizetype kMaxRequestBytes = 8 * 1024;
    static constexpr int kRequestTimeoutMs = 5000;
    // Requests read at once, before a WebSocket is open or an answer given.
    static constexpr std::size_t kMaxOpenRequests = 256;
    // Wrong codes or tokens from one address before it is slowed, and the
    // longest it is then refused for (WrongCodes.h).
    static constexpr int kFreeWrongCodes = WrongCodes::kFree;
    static constexpr qint64 kMaxRefusalMs = WrongCodes::kMaxRefusalMs;

    // `lesson` (null: none) must outlive the server. Does not listen yet.
    ClassServer(ClassOptions options, const lesson::Lesson* lesson, QObject* parent = nullptr);
    ~ClassServer() override;

    // Starts listening and stepping; the failure says why.
    Status listen();
    // Ends the class: no more listening, steps or saves, and every client
    // told and closed; the plants stay as they are for the results.
    void stop();
    QHostAddress address() const { return tcp_.serverAddress(); }
    quint16 port() const { return tcp_.serverPort(); }
    const QString& code() const { return options_.code; }

    // The trainees, in the order they joined.
    std::vector<const Trainee*> trainees() const;
    // Writes the results to the folder of --results, if one was given:
    // class.csv and every trainee's solution at once, then every debrief
    // of a trainee with a lesson, in the background (see Debriefs.h).
    Status write_results();
    // Waits, running the event loop, until the debriefs under way are
    // written or have failed (each told by debrief_failed), at most `ms`;
    // false if some were still under way then (they are ended and told).
    bool wait_for_debriefs(int ms);
    const Debriefs& debriefs() const { return debriefs_; }

    // The class as it stands: its lesson, speed and code, and each trainee
    // with their commands, step and snapshot (ClassSave.h).
    SavedClass saved_class() const;
    // Saves saved_class() as class.resume in the save folder, the
    // options' save_dir or else the results folder (the server also does
    // every save_seconds once it listens, and tells a failure by
    // save_failed); fails without either.
    Status save();
    // The folder save() writes to; empty: none.
    const QString& save_folder() const;
    // Brings back every trainee of `saved`, each at the saved point and
    // frozen until they rejoin, by their kept token or by name and code.
    // Before listen(), on a server with no trainees yet, made with the
    // saved class's lesson (same file, same content). Fails, bringing back
    // nobody, when the lesson is not the saved one or a trainee's commands
    // do not replay to their saved snapshot; the message names the trainee.
    Status resume(const SavedClass& saved);

    // ---- For the teacher's side in the same process (classroom/ClassActions.h).

    const lesson::Lesson* lesson() const { return lesson_; }
    int speed_index() const { return options_.speed_index; }
    // The trainee with `token`, to act on; null if none has it.
    Trainee* trainee(const QString& token);
    // Writes the results of every trainee into `dir`, as --results does:
    // class.csv and every trainee's solution at once.
    Status write_results_to(const QString& dir) const;
    // Asks for the debrief PDF of every trainee with a lesson in `dir`,
    // beside the solutions write_results_to() wrote there, in the
    // background (debriefs()); the names of the trainees asked for.
    QStringList write_debriefs_to(const QString& dir);
    // Saves saved_class() as class.resume in `dir`, which --resume and
    // resume() bring back.
    Status save_to(const QString& dir) const;
    // Sends the teacher's `text` to the trainee with `token`, now if
    // connected, and again whenever they rejoin; false if none has it.
    bool tell(const QString& token, const QString& text);
    // Tells the trainee's client what the teacher changed: the briefing
    // again after a restart, the alarms, the state.
    void changed(const QString& token, bool restarted);
    // Removes the trainee with `token` from the class: the connection is
    // told and closed, the plant and its results are gone, and neither the
    // token nor the name brings it back (the name then joins afresh);
    // false if none has it.
    bool remove(const QString& token);

  signals:
    // The results could not be written when a trainee's lesson ended.
    void results_failed(const QString& reason);
    // A save every save_seconds failed.
    void save_failed(const QString& reason);
    // A trainee's debrief could not be written; the class goes on.
    void debrief_failed(const QString& trainee, const QString& reason);
    // Every plant took its steps of a tick, and their clients were told.
    void ticked();
    // A trainee joined, came back, went away or was removed.
    void roster_changed();

  private:
    struct Seat {
        std::unique_ptr<Trainee> trainee;
        QWebSocket* socket = nullptr;  // the connection that has it; null: none
        QString language;              // the client's, for the lesson's texts
        int ticks_since_state = 0;
        std::size_t notes_sent = 0;
        std::uint64_t picture_seen = 0;  // the picture's version the client has
        QString clock_sent;              // the plant clock the client shows
    };
    struct Client {
        QHostAddress peer;
        Seat* seat = nullptr;  // null until it joins
        // Its join's or rejoin's; until then its handshake's Accept-Language.
        QString language;
        qint64 window_start = 0;
        int window_messages = 0;
    };

    void take_connections();
    void read_request(QTcpSocket* socket);
    void answer(QTcpSocket* socket, int status, const QByteArray& reason,
                const QByteArray& extra_headers, const QByteArray& body,
                const QByteArray& content_type = "text/plain; charset=utf-8");
    void take_websocket();
    void received(QWebSocket* socket, const QString& text);
    void dropped(QWebSocket* socket);

    void join(QWebSocket* socket, Client& client, const QJsonObject& message);
    void rejoin(QWebSocket* socket, Client& client, const QJsonObject& message);
    void seat(QWebSocket* socket, Client& client, Seat& seat);
    void command(QWebSocket* socket, Seat& seat, const QJsonObject& message);
    void press(QWebSocket* socket, Seat& seat, const QJsonObject& message);
    // Whether `peer` is refused for wrong codes now; sends the error if so.
    bool refused(QWebSocket* socket, const QHostAddress& peer);
    void wrong_code(const QHostAddress& peer);

    void tick();
    void send(QWebSocket* socket, const QJsonObject& message);
    // The refusal `failure`, worded in the client's language.
    void send_error(QWebSocket* socket, const Status& failure);
    void send_state(Seat& seat);
    void send_alarms(const Seat& seat);
    void send_notes(Seat& seat);
    void send_end(const Seat& seat);
    // What changed in the seat's picture since the client's version, with
    // the plant clock when it changed; nothing if neither did.
    void send_picture(Seat& seat);
    // The debrief of `seat`'s trainee into `dir`, if they have a lesson;
    // whether it was asked for.
    bool queue_debrief(const Seat& seat, const QString& dir);
    // Drops wrong codes whose refusal has long passed.
    void prune_wrong_codes();
    // The key `peer`'s wrong codes are counted under: its address, or the
    // one shared by every address beyond the table's bound.
    QString wrong_code_key(const QHostAddress& peer);
    void send_teacher(const Seat& seat, std::uint64_t step, const QString& text);
    // Everything a client is told as it takes its seat.
    void send_all(Seat& seat);
    Seat* find_seat(const QString& token);

    ClassOptions options_;
    const lesson::Lesson* lesson_;
    QTcpServer tcp_;
    QWebSocketServer websockets_;
    QTimer timer_;
    QTimer save_timer_;
    QString lesson_sha256_;  // of the lesson's file, as it was when the class began
    Debriefs debriefs_;
    ClassTexts texts_;
    QElapsedTimer clock_;
    std::map<QTcpSocket*, QTimer*> requests_;  // read until handed on or answered
    std::map<QWebSocket*, Client> clients_;
    std::vector<std::unique_ptr<Seat>> seats_;
    QSet<QString> stems_;     // the trainees' file stems, case-folded
    WrongCodes wrong_codes_;  // by address
    qint64 pruned_at_ = 0;
};

}  // namespace classroom
