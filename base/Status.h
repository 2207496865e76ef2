// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The outcome of an operation that can fail, for the toolkit-free code: the
// snapshot reader and writer, the log, the command parser, the simulator.
//
// A Status is either ok or carries one line of text saying what went wrong,
// written for the person who will read it (no trailing newline, no file name
// unless the operation itself knows it). Result<T> is a value of T or the
// Status that says why there is none. Both are cheap to move and carry no
// hidden state; an ok Status holds no text at all.
#pragma once

#include <cassert>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

class [[nodiscard]] Status {
  public:
    // An ok status.
    Status() = default;
    static Status ok_status() { return Status(); }
    // A failure described by `message`, which must not be empty.
    static Status error(std::string message) {
        assert(!message.empty());
        return Status(std::move(message));
    }

    bool ok() const { return message_.empty(); }
    explicit operator bool() const { return ok(); }
    // The description of the failure; empty when ok.
    const std::string& message() const { return message_; }

    // The same failure with `context` before its message ("context: message");
    // an ok status stays ok.
    Status with_context(const std::string& context) const {
        return ok() ? Status() : Status(context + ": " + message_);
    }

  private:
    explicit Status(std::string message) : message_(std::move(message)) {}
    std::string message_;
};

// The failure of a system call as the system words its error number
// (errno): "No space left on device". A failure is turned into its text
// here, where the number is read, and travels as a Status from then on.
inline Status system_error(int error) {
    return Status::error(std::strerror(error));
}

// For a status the program's own checks make sure of (definitions checked
// when they were read, a command built from the circuit's own names): a
// failure is a fault of the program, thrown as std::logic_error with `what`
// and the message, as the table of plant values throws its own faults,
// rather than dropped unread.
inline void require_ok(const Status& status, std::string_view what) {
    if (!status.ok()) {
        throw std::logic_error(std::string(what) + ": " + status.message());
    }
}

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}  // NOLINT: implicit by design
    // `status` must be a failure.
    Result(Status status) : state_(std::move(status)) {  // NOLINT: implicit by design
        assert(!std::get<Status>(state_).ok());
    }

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    // The failure; an ok status if there is a value. The reference lives as
    // long as the result, so `result.status().message()` may be kept.
    const Status& status() const {
        static const Status kOk;
        return ok() ? kOk : std::get<Status>(state_);
    }

    // The value; only when ok().
    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

  private:
    std::variant<T, Status> state_;
};
