// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/classroom/ClassTestClient.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTest>

namespace classtest {

// Each text message from the server is parsed and queued by a slot that runs while the Qt event
// loop does, and the next functions take messages from the front of that queue. Waiting goes
// through QTest::qWaitFor, which keeps the loop turning, so nothing new is queued between waits.
// next(), join() and error_text() discard what they pass over, so a test has to ask for messages
// in the order the server sends them. The constructor may return unconnected, after a close or
// after kWaitMs.
TestClient::TestClient(quint16 port, const QByteArray& accept_language) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
        received_.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed_ = true; });
    QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    if (!accept_language.isEmpty()) {
        request.setRawHeader("Accept-Language", accept_language);
    }
    socket_.open(request);
    // Whether it connected, connected() tells.
    [[maybe_unused]] const bool settled =
        QTest::qWaitFor([this] { return connected() || closed_; }, kWaitMs);
}

bool TestClient::wait_closed(int ms) {
    return QTest::qWaitFor([this] { return closed_; }, ms);
}

void TestClient::send(const QJsonObject& message) {
    socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
}

void TestClient::send_text(const QString& text) {
    socket_.sendTextMessage(text);
}

void TestClient::send_binary(const QByteArray& data) {
    socket_.sendBinaryMessage(data);
}

// A message already queued is returned at once, without turning the event loop.
std::optional<QJsonObject> TestClient::next_any(int ms) {
    if (received_.empty() && !QTest::qWaitFor([this] { return !received_.empty(); }, ms)) {
        return std::nullopt;
    }
    QJsonObject message = received_.front();
    received_.pop_front();
    return message;
}

// The limit `ms` starts anew for each message waited for, so the whole call can last longer when
// other types keep coming.
std::optional<QJsonObject> TestClient::next(const QString& type, int ms) {
    while (std::optional<QJsonObject> message = next_any(ms)) {
        if (message->value(QStringLiteral("type")).toString() == type) {
            return message;
        }
    }
    return std::nullopt;
}

// Stops at the first joined or error message; what follows it, such as the first picture, stays
// queued for the test.
QString TestClient::join(const QString& code, const QString& name) {
    send({{QStringLiteral("type"), QStringLiteral("join")},
          {QStringLiteral("code"), code},
          {QStringLiteral("name"), name}});
    while (std::optional<QJsonObject> message = next_any()) {
        const QString type = message->value(QStringLiteral("type")).toString();
        if (type == QStringLiteral("joined")) {
            return message->value(QStringLiteral("token")).toString();
        }
        if (type == QStringLiteral("error")) {
            return {};
        }
    }
    return {};
}

QString TestClient::error_text(int ms) {
    const std::optional<QJsonObject> error = next(QStringLiteral("error"), ms);
    return error ? error->value(QStringLiteral("text")).toString() : QString();
}

// A missing value, or one that is not a number, gives -1.
double value(const QJsonObject& state, const char* name) {
    return state.value(QStringLiteral("values")).toObject().value(QLatin1String(name)).toDouble(-1);
}

}  // namespace classtest
