// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The event log stream: a sink (LogSink.h) that writes its lines to one
// text file.
//
// Each line is handed to the operating system in one write, ended by CR LF
// on every platform. Bytes are written as given (the runner passes
// Windows-1252 texts).
//
// The file is opened for appending, so that every line lands at its end
// even when someone empties the file while the program runs.
//
// A stream that is not open, or whose file could not be created, is failed:
// nothing reaches a file, silently. A write error puts it in the failed
// state for good: each line reaches the file whole or not at all (a line
// the system took only in part is cut off again), so the file ends with the
// last whole line. error() tells why the stream failed.
//
// Not copyable; the program makes one for each plant that keeps a log.
#pragma once

#include <string>
#include <string_view>

#include "base/Status.h"
#include "log/LogSink.h"

class Klocka;

class Loggstrom final : public LogSink {
  public:
    Loggstrom();
    ~Loggstrom() override;
    Loggstrom(const Loggstrom&) = delete;
    Loggstrom& operator=(const Loggstrom&) = delete;

    // Creates the file at `path`, or empties it if it exists, and writes from
    // now on to it. Any file open before is closed first. Fails with the
    // system's reason, and leaves the stream failed, if the file cannot be
    // created or emptied.
    Status open(const std::string& path);
    // Closes the file; the stream is failed afterwards. Nothing is written.
    void close();
    // True while a file is open and no write has failed.
    bool good() const override { return fd_ >= 0; }
    // The system's error number (errno) of the failed open or write that
    // left the stream failed; 0 if neither failed since the last open().
    int error() const override { return error_; }

    // Writes `line` and CR LF to the file in one write; on failure the
    // stream is failed for good and the file cut back to where the line
    // began. False, writing nothing, while the stream is failed.
    bool write_line(std::string_view line) override;

    // The stamp of a log line from the system's local clock: the date
    // mm/dd/yy, two blanks and the time HH:MM:SS, each from its own reading
    // of the clock, the date read first.
    std::string date_time_text() const override;

  private:
    // The tests stamp with a clock of their own (LoggstromTestAccess, under
    // tests/).
    friend struct LoggstromTestAccess;

    // Closes the file and keeps `error` as the reason.
    void fail(int error);

    int fd_ = -1;
    int error_ = 0;
    std::string line_;     // the line with its CR LF, kept to reuse its memory
    const Klocka* clock_;  // the system's, not owned
};
