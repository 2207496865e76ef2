// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The wrong codes (and unknown tokens) each address has given, so that an
// address that guesses is refused for a growing while: kFree wrong codes
// are free, then each one refuses the address for 1 s, doubling with each
// one after it, up to kMaxRefusalMs. A right code forgets the address.
//
// The table is bounded: an address is forgotten kForgetMs after its last
// wrong code once its refusal has ended (by then it has waited at least as
// long as the longest refusal), and at most kMaxAddresses are kept. When
// that many are still refused or recent, every further address counts its
// wrong codes under one shared entry, so that many addresses are slowed
// together: pruning never ends a refusal early nor lets a guesser start
// afresh sooner.
//
// Times are milliseconds on one steady clock, given by the caller.
#pragma once

#include <QHash>
#include <QString>

namespace classroom {

class WrongCodes {
  public:
    static constexpr int kFree = 3;
    static constexpr qint64 kMaxRefusalMs = 60 * 1000;
    static constexpr qint64 kForgetMs = 10 * 60 * 1000;
    static constexpr qsizetype kMaxAddresses = 4096;

    explicit WrongCodes(qsizetype max_addresses = kMaxAddresses) : max_(max_addresses) {}

    // How much longer `address` is refused at `now`; 0 if it is not.
    qint64 refused_for(const QString& address, qint64 now) const;
    // Counts a wrong code from `address` at `now`.
    void wrong(const QString& address, qint64 now);
    // A right code from `address`: it starts afresh (the shared entry of
    // addresses beyond the bound stays as it is).
    void right(const QString& address);
    // Forgets the addresses whose refusal has long passed.
    void prune(qint64 now);
    // The entries kept, the shared one included.
    qsizetype size() const { return table_.size(); }

  private:
    struct Entry {
        int count = 0;
        qint64 refused_until = 0;
        qint64 last = 0;  // when the last wrong code came
    };
    // The key `address` is counted under: its own, or the shared one.
    QString key(const QString& address) const;

    qsizetype max_;
    QHash<QString, Entry> table_;
};

}  // namespace classroom
