// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The event log's lines as the tests expect them: Windows-1252 bytes,
// stamped with the test log's fixed clock (11 December 2004, 14:03:22), each
// ended by CR LF as the file holds it. `text()` gives a line as an event
// carries it, without the CR LF.
#pragma once

#include <string>

namespace log_line {

// The fixed clock's date and time, as a line shows them.
inline const std::string kStamp = "12/11/04  14:03:22";

// What a valve's or the pump's line says it did.
inline const char* const kOpened = "\xF6ppnad";  // a valve opened
inline const char* const kClosed = "st\xE4ngd";  // a valve closed
inline const char* const kStarted = "startad";   // the pump started
inline const char* const kStopped = "stoppad";   // the pump stopped

// "Ventil V1 öppnad 12/11/04  14:03:22" and CR LF.
inline std::string valve(const std::string& name, const char* event) {
    return "Ventil " + name + " " + event + " " + kStamp + "\r\n";
}

// "Pumpen P1 startad 12/11/04  14:03:22" and CR LF.
inline std::string pump(const std::string& name, const char* event) {
    return "Pumpen " + name + " " + event + " " + kStamp + "\r\n";
}

// A valve's new travel-time constant: the line names no valve.
inline std::string valve_gt(const std::string& from, const std::string& to) {
    return "Ventil  V  \xE4ndrat g\xE5ngtid " + kStamp + " fr\xE5n " + from + " till " + to +
           "\r\n";
}

// The pump's new travel-time constant.
inline std::string pump_gt(const std::string& name, const std::string& from,
                           const std::string& to) {
    return "Pump " + name + " \xE4ndrat g\xE5ngtid " + kStamp + " fr\xE5n " + from + " till " + to +
           "\r\n";
}

// The filter's backflush: its start opens V4 and V5 and closes V2, its end
// undoes that, in this order.
inline std::string backflush_start() {
    return valve("V4", kOpened) + valve("V5", kOpened) + valve("V2", kClosed);
}
inline std::string backflush_end() {
    return valve("V2", kOpened) + valve("V4", kClosed) + valve("V5", kClosed);
}

// A line without its CR LF.
inline std::string text(const std::string& line) {
    return line.substr(0, line.size() - 2);
}

}  // namespace log_line
