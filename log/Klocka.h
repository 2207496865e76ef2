// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The local clock the event log stamps its lines with.
#pragma once

#include <ctime>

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
