// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The event log stream: one text file, written line by line.
//
// A line is built with the insertion operators and ended by inserting '\n',
// which the file receives as CR LF on every platform; flush() then hands the
// complete line to the operating system in one write before it returns.
// Bytes are written as given (the callers pass Windows-1252 texts). Doubles
// are written as printf's %.6g writes them in the C locale, whatever the
// process's locale.
//
// The file is opened for appending, so that every line lands at its end
// even when someone empties the file while the program runs.
//
// A stream that is not open, or whose file could not be created, is failed:
// nothing reaches a file, silently. Lines are still composed while anyone
// listens, so that what the program did is told even when the file cannot
// take it. A write error puts it in
// the failed state for good: each line reaches the file whole or not at all
// (a line the system took only in part is cut off again), so the file ends
// with the last whole line. error() tells why the stream failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Status.h"

class Klocka;

// Told of each line the program logs; see Loggstrom::add_listener.
class LogListener {
  public:
    virtual ~LogListener() = default;
    // `line` is the line's bytes, without its CR LF; `reached_file` says
    // whether the file took it whole.
    virtual void line_logged(std::string_view line, bool reached_file) = 0;
};

class Loggstrom {
  public:
    Loggstrom();
    ~Loggstrom();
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
    bool good() const { return fd_ >= 0; }
    // True while a line written now goes anywhere: to the file, or to a
    // listener. Writers skip building a line (and reading the clock for it)
    // when it would go nowhere.
    bool composing() const { return good() || !listeners_.empty(); }
    // The system's error number (errno) of the failed open or write that
    // left the stream failed; 0 if neither failed since the last open().
    int error() const { return error_; }

    Loggstrom& operator<<(const char* text);
    Loggstrom& operator<<(std::string_view text);
    Loggstrom& operator<<(const std::string& text) { return *this << std::string_view(text); }
    Loggstrom& operator<<(double value);
    Loggstrom& operator<<(char c);

    // Writes the pending line to the file (on failure the stream is failed
    // for good), then tells every listener of it.
    void flush();

    // The date text mm/dd/yy and the time text HH:MM:SS, each from its own
    // reading of the stream's clock.
    std::string datumtext() const;
    std::string tidtext() const;
    // The stamp of a log line: the date text, two blanks and the time text
    // ("mm/dd/yy  HH:MM:SS"), the date read first.
    std::string date_time_text() const;

    // Replaces the clock the date and time texts are read from; null restores
    // the system clock. The stream does not own the clock, which must outlive
    // its use.
    void set_clock(const Klocka* klocka);

    // Tells `listener` of every line logged from now on, after the file took
    // it or failed to; any number listen, each told once per line, in the
    // order they were added. The stream does not own a listener, which stays
    // until removed; adding one twice adds it once.
    void add_listener(LogListener* listener);
    void remove_listener(LogListener* listener);

  private:
    // Closes the file and keeps `error` as the reason.
    void fail(int error);
    // Writes the pending line to the open file whole; false, with the stream
    // failed and the file cut back to the line's start, if it could not.
    bool write_line();

    int fd_ = -1;
    int error_ = 0;
    std::string rad_;  // the line being built, not yet written
    const Klocka* klocka_;
    std::vector<LogListener*> listeners_;
};

// The program-wide event log. Failed until the program opens it.
extern Loggstrom tslog;
