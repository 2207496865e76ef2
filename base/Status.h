// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The outcome of an operation that can fail, for the toolkit-free code: the
// snapshot reader and writer, the log, the command parser, the simulator.
//
// A Status is either ok or carries one line of text saying what went wrong,
// written for the person who will read it (no trailing newline, no file name
// unless the operation itself knows it). Result<T> is a value of T or the
// Status that says why there is none. Both are cheap to move and carry no
// hidden state; an ok Status holds no text at all, and a typed failure's
// code and arguments are shared, never changed, between its copies.
//
// A failure may also be typed: a code (a pattern in English with numbered
// places "%1", "%2", …, as the events' wordings have) and the arguments
// that fill it. Its message is then the pattern filled in English, which is
// what the simulator and files show; a window words the same failure in its
// user's language from the code and the arguments (ui/ModelTexts). Each
// module that reports typed failures lists its codes, so that a window's
// catalogue can be checked against them.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A kind of failure: the translation context of the module that reports it
// (such as "Snapshot") and its English pattern. Codes are constants of
// their module and are told apart by their address.
struct ProblemCode {
    const char* context;
    const char* pattern;
};

struct Problem;

// What fills one place of a problem's pattern: its English text, and what
// a window needs to write it in its own language.
struct ProblemArgument {
    enum class Kind {
        text,     // the same in every language: a name, a quoted piece of a file
        phrase,   // English words, translated where a translation exists,
                  // under `context` or else the code's
        number,   // `number`
        decimal,  // `number`, in plain decimals, never with an exponent
        whole,    // `whole`: a count, a step, a line number
        system,   // the error number `whole` (errno), in the system's words
        problem,  // `inner`, a typed failure of its own, worded in turn
    };
    Kind kind = Kind::text;
    std::string text;  // the English form
    double number = 0.0;
    std::uint64_t whole = 0;
    std::shared_ptr<const Problem> inner;
    const char* context = nullptr;  // a phrase's, if not the code's
};

// A typed failure: its code and the arguments for its places, in order.
struct Problem {
    const ProblemCode* code = nullptr;
    std::vector<ProblemArgument> arguments;
};

class [[nodiscard]] Status {
  public:
    // An ok status.
    Status() = default;
    static Status ok_status() { return Status(); }
    // A failure described by `message`, which must not be empty; told in
    // those words in every language.
    static Status error(std::string message) {
        assert(!message.empty());
        return Status(std::move(message));
    }
    // The typed failure `code` with `arguments` for its places; its message
    // is the pattern filled in English.
    static Status problem(const ProblemCode& code, std::vector<ProblemArgument> arguments);

    bool ok() const { return message_.empty(); }
    explicit operator bool() const { return ok(); }
    // The description of the failure; empty when ok.
    const std::string& message() const { return message_; }

    // The typed form of the failure; null when ok or told in words only.
    const Problem* typed() const { return problem_.get(); }
    // Whether this is the typed failure `code`.
    bool is(const ProblemCode& code) const {
        return problem_ != nullptr && problem_->code == &code;
    }

    // The same failure with `context` before its message ("context: message"),
    // in words only; an ok status stays ok.
    Status with_context(const std::string& context) const {
        return ok() ? Status() : Status(context + ": " + message_);
    }

  private:
    explicit Status(std::string message) : message_(std::move(message)) {}
    std::string message_;
    std::shared_ptr<const Problem> problem_;
};

// The arguments of a typed failure, each with its English form.
namespace problem {
// `text` as it is, in every language.
ProblemArgument text(std::string value);
// English words a window translates, such as "a snapshot", under the code's
// context or under `context` (such as "Malfunction" for a malfunction's kind).
ProblemArgument phrase(std::string words, const char* context = nullptr);
// A number, in English as its shortest text that reads back exact (NumberText.h).
ProblemArgument number(double value);
// A number, in English in plain decimals, never with an exponent: a bound
// as the table of plant values writes it ("0.0001").
ProblemArgument decimal(double value);
// A whole number.
ProblemArgument whole(std::uint64_t value);
// The failure `failure`: typed if it is, else its words.
ProblemArgument failure(const Status& failure);
}  // namespace problem

// The code of a failure of a system call: "%1", the system's words for
// the error number.
extern const ProblemCode kSystemProblem;

// The failure of a system call as the system words its error number
// (errno): "No space left on device". A failure is turned into its text
// here, where the number is read, and travels as a Status from then on.
Status system_error(int error);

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
