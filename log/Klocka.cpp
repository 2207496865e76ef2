// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "log/Klocka.h"

namespace {

// Turns a clock's broken-down local time into the stamp's texts with strftime. Each text takes its
// own reading of the clock, so a full stamp joins two readings.
std::string format_tid(const Klocka& klocka, const char* format) {
    std::tm tid = klocka.lokal_tid();
    // Both formats give eight characters, which fit with strftime's closing null.
    char text[16];
    std::size_t n = std::strftime(text, sizeof text, format, &tid);
    return std::string(text, n);
}

}  // namespace

std::tm SystemKlocka::lokal_tid() const {
    std::time_t nu = std::time(nullptr);
    std::tm tid{};
    localtime_r(&nu, &tid);
    return tid;
}

std::string datumtext(const Klocka& klocka) {
    return format_tid(klocka, "%m/%d/%y");
}

std::string tidtext(const Klocka& klocka) {
    return format_tid(klocka, "%H:%M:%S");
}

std::string date_time_text(const Klocka& klocka) {
    std::string text = datumtext(klocka);
    text += "  ";
    text += tidtext(klocka);
    return text;
}
