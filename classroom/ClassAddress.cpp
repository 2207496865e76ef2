// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/ClassAddress.h"

#include <QNetworkInterface>

namespace classroom {

// Works out which hosts trainees can use for a listening address and writes them as page URLs. A
// wildcard address is replaced by the machine's own IPv4 addresses, a specific one is kept as it
// is.
QList<QHostAddress> trainee_hosts(const QHostAddress& address) {
    QList<QHostAddress> hosts;
    if (address == QHostAddress(QHostAddress::AnyIPv4) ||
        address == QHostAddress(QHostAddress::Any) ||
        address == QHostAddress(QHostAddress::AnyIPv6)) {
        for (const QHostAddress& own : QNetworkInterface::allAddresses()) {
            if (!own.isLoopback() && !own.isLinkLocal() &&
                own.protocol() == QAbstractSocket::IPv4Protocol) {
                hosts.append(own);
            }
        }
        // Without a network the list still holds one host, so callers get at least one address.
        if (hosts.isEmpty()) {
            hosts.append(QHostAddress(QHostAddress::LocalHost));
        }
    } else {
        hosts.append(address);
    }
    return hosts;
}

QString url_host(const QHostAddress& host) {
    // Unbracketed, the colons of "::1" would run into the one before the port.
    return host.protocol() == QAbstractSocket::IPv6Protocol
               ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
               : host.toString();
}

QString page_url(const QHostAddress& host, quint16 port) {
    return QStringLiteral("http://%1:%2/").arg(url_host(host)).arg(port);
}

}  // namespace classroom
