// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A trainee's client for the tests: Qt's WebSocket client, keeping every
// message the server sends, in order, for the test to wait on.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QWebSocket>
#include <deque>
#include <optional>

namespace classtest {

// How long a test waits for what a server should do at once.
inline constexpr int kWaitMs = 5000;

class TestClient {
  public:
    // Connects to ws://127.0.0.1:PORT/ws, asking for `accept_language` if
    // given as a browser does, and waits for the connection.
    explicit TestClient(quint16 port, const QByteArray& accept_language = {});
    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // Waits until the server closes the connection; true if it did.
    bool wait_closed(int ms = kWaitMs);
    // Why the server closed the connection, as it said.
    QString close_reason() const { return socket_.closeReason(); }

    void send(const QJsonObject& message);
    void send_text(const QString& text);
    void send_binary(const QByteArray& data);

    // The next message of `type`, dropping those of other types before it;
    // nothing if none comes within `ms`.
    std::optional<QJsonObject> next(const QString& type, int ms = kWaitMs);
    // The next message whatever its type.
    std::optional<QJsonObject> next_any(int ms = kWaitMs);
    // The next state message for which `holds` is true.
    template <class Holds>
    std::optional<QJsonObject> next_state(Holds holds, int ms = kWaitMs) {
        while (std::optional<QJsonObject> state = next(QStringLiteral("state"), ms)) {
            if (holds(*state)) {
                return state;
            }
        }
        return std::nullopt;
    }

    // join, then the joined message's token; empty if refused.
    QString join(const QString& code, const QString& name);
    // The text of the next error, empty if none comes.
    QString error_text(int ms = kWaitMs);

  private:
    QWebSocket socket_;
    std::deque<QJsonObject> received_;
    bool closed_ = false;
};

// A value of a state message.
double value(const QJsonObject& state, const char* name);

}  // namespace classtest
