// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The addresses a class is reached at, to give the trainees: morvika-class
// prints them, the Class tab shows them as text and as a QR code.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace classroom {

// The hosts trainees reach a server listening on `address` at: that
// address, or, for every interface, each of the machine's own IPv4
// addresses that another machine can reach (the loopback if it has none).
QList<QHostAddress> trainee_hosts(const QHostAddress& address);

// `host` as a URL writes it: an IPv6 address in brackets.
QString url_host(const QHostAddress& host);

// The trainee page's address on `host`: "http://HOST:PORT/".
QString page_url(const QHostAddress& host, quint16 port);

}  // namespace classroom
