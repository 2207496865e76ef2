// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/WrongCodes.h"

#include <algorithm>

namespace classroom {

namespace {

// Not an address's text: the entry every address beyond the bound shares.
const QString kShared = QStringLiteral("beyond the bound");

}  // namespace

QString WrongCodes::key(const QString& address) const {
    if (table_.contains(address) || table_.size() < max_) {
        return address;
    }
    return kShared;
}

qint64 WrongCodes::refused_for(const QString& address, qint64 now) const {
    const auto found = table_.constFind(key(address));
    if (found == table_.cend() || found->refused_until <= now) {
        return 0;
    }
    return found->refused_until - now;
}

void WrongCodes::wrong(const QString& address, qint64 now) {
    if (!table_.contains(address) && table_.size() >= max_) {
        prune(now);
    }
    Entry& entry = table_[key(address)];
    ++entry.count;
    entry.last = now;
    if (entry.count >= kFree) {
        // 1 s after the third, doubling with each one after it.
        const int doublings = std::min(entry.count - kFree, 16);
        const qint64 wait = std::min<qint64>(qint64{1000} << doublings, kMaxRefusalMs);
        entry.refused_until = now + wait;
    }
}

void WrongCodes::right(const QString& address) {
    table_.remove(address);
}

void WrongCodes::prune(qint64 now) {
    for (auto i = table_.begin(); i != table_.end();) {
        if (now - i->last >= kForgetMs && i->refused_until <= now) {
            i = table_.erase(i);
        } else {
            ++i;
        }
    }
}

}  // namespace classroom
