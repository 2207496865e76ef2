// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A test's own event log: a log stream on a file in a fresh temporary
// directory, stamped by a fixed clock (11 December 2004, 14:03:22 unless
// given another), for as long as the object lives. Give sink() to the
// runner or window under test; each TestLog is a log of its own.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "log/Klocka.h"
#include "log/Loggstrom.h"
#include "tests/TestFiles.h"
#include "tests/log/LoggstromTestAccess.h"

class FixedClock final : public Klocka {
  public:
    FixedClock(int year, int month, int day, int hour, int minute, int second) {
        time_.tm_year = year - 1900;
        time_.tm_mon = month - 1;
        time_.tm_mday = day;
        time_.tm_hour = hour;
        time_.tm_min = minute;
        time_.tm_sec = second;
    }
    std::tm lokal_tid() const override { return time_; }

  private:
    std::tm time_{};
};

class TestLog {
  public:
    TestLog() : TestLog(FixedClock(2004, 12, 11, 14, 3, 22)) {}
    explicit TestLog(const FixedClock& clock) : clock_(clock), file_(dir_.path() / "morvika.log") {
        require_ok(stream_.open(file_.string()), "the test's log");
        LoggstromTestAccess::set_clock(stream_, clock_);
    }
    TestLog(const TestLog&) = delete;
    TestLog& operator=(const TestLog&) = delete;

    // The sink to hand to a runner or a window, which must not outlive it.
    LogSink* sink() { return &stream_; }
    // The stream itself, to reopen it elsewhere (a full disk: /dev/full).
    Loggstrom& stream() { return stream_; }

    // The file's bytes as they stand.
    std::string content() const { return read_file(file_); }
    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& dir() const { return dir_.path(); }

  private:
    FixedClock clock_;
    TempDir dir_;
    std::filesystem::path file_;
    Loggstrom stream_;
};
