// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The event log's lines: what a valve or the pump was commanded, by the
// operator or by the filter's backflush, told as the log tells it. Only the
// plant runner builds them; it stamps each from its sink (LogSink.h) and
// writes it there.
//
// The six lines, Windows-1252 without a line end; NAME is the component's
// name, STAMP the sink's "mm/dd/yy  HH:MM:SS", OLD and NEW the travel-time
// constant before and after the command as log_number() writes them:
//
//   Ventil NAME öppnad STAMP
//   Ventil NAME stängd STAMP
//   Ventil  V  ändrat gångtid STAMP från OLD till NEW
//   Pumpen NAME startad STAMP
//   Pumpen NAME stoppad STAMP
//   Pump NAME ändrat gångtid STAMP från OLD till NEW
//
// A valve's travel-time line names no valve: it has " V " where the name
// would be, hence the two blanks on either side.
#pragma once

#include <string>
#include <string_view>

// A command a valve or the pump was given, as its log line tells it.
struct LoggedCommand {
    enum class Component { valve, pump };
    enum class Act { open, close, set_gt };

    Component component = Component::valve;
    Act act = Act::open;
    std::string_view name;   // the component's name, Windows-1252
    double gt_before = 0.0;  // set_gt only: the travel-time constant before
    double gt_after = 0.0;   // and after the command
};

// The line of `command` stamped `stamp`, as listed above.
std::string compose_log_line(const LoggedCommand& command, std::string_view stamp);

// A number as a log line writes it: six significant digits in the shortest
// of fixed and exponent form, exactly as printf's %.6g in the C locale,
// whatever the process's locale ("0.5", "1", "0.123457", "1e-05").
std::string log_number(double value);
