// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Klocka.h"

std::tm SystemKlocka::lokal_tid() const {
    std::time_t nu = std::time(nullptr);
    std::tm tid{};
    localtime_r(&nu, &tid);
    return tid;
}
