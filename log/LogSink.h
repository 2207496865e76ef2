// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a plant runner writes the event log's lines: the file of Loggstrom,
// or any store that takes whole lines. Each runner is given its own sink (or
// none), so that plants in one process never write into each other's log.
//
// A sink takes whole lines only: a line reaches its store whole or not at
// all. It stamps nothing itself; the writer asks it for the stamp of a line
// written now, from the sink's own clock, and puts it into the line.
#pragma once

#include <string>
#include <string_view>

class LogSink {
  public:
    virtual ~LogSink() = default;

    // The stamp of a line written now, "mm/dd/yy  HH:MM:SS": the date read
    // from the sink's clock first, then the time, each a reading of its own.
    virtual std::string date_time_text() const = 0;
    // Writes `line`, Windows-1252 bytes without a line end (and with no CR
    // or LF in it), as one line of the store. True if the store took it
    // whole; false if it did not, and then none of it is there.
    virtual bool write_line(std::string_view line) = 0;
    // True while the lines written reach the store.
    virtual bool good() const = 0;
    // Why they do not: the system's error number (errno) of the failure
    // that stopped the sink; 0 while good(), or if the sink stopped without
    // a failure (never opened, or closed).
    virtual int error() const = 0;
};
