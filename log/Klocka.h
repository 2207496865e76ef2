// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The local clock the event log stamps its lines with, and the stamp's texts.
#pragma once

#include <ctime>
#include <string>

class Klocka {
  public:
    virtual ~Klocka() = default;
    // The present local date and time, broken down.
    virtual std::tm lokal_tid() const = 0;
};

// The system's local clock (the process's time zone).
class SystemKlocka final : public Klocka {
  public:
    std::tm lokal_tid() const override;
};

// The date text mm/dd/yy and the time text HH:MM:SS, each from its own
// reading of `klocka`.
std::string datumtext(const Klocka& klocka);
std::string tidtext(const Klocka& klocka);
// The stamp of a log line: the date text, two blanks and the time text
// ("mm/dd/yy  HH:MM:SS"), the date read first.
std::string date_time_text(const Klocka& klocka);
