// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/Status.h"

#include <charconv>

#include "base/NumberText.h"

namespace {

// `pattern` with each "%N" replaced by the English text of argument N, in
// one pass, so that an argument holding "%2" is not filled in turn.
std::string english_text(std::string_view pattern, const std::vector<ProblemArgument>& arguments) {
    std::string text;
    text.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A place is one digit from 1 to 9, so "%12" is place 1 followed by a plain 2. A '%'
        // before anything else, or at the end, is copied as it stands.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A place without an argument adds nothing: with one argument, "%1: %2" ends after the
            // colon and the blank.
            if (index < arguments.size()) {
                text += arguments[index].text;
            }
            ++i;
            continue;
        }
        text += c;
    }
    return text;
}

// An argument of `kind` whose English form is `text`.
ProblemArgument argument_of(ProblemArgument::Kind kind, std::string text) {
    ProblemArgument argument;
    argument.kind = kind;
    argument.text = std::move(text);
    return argument;
}

}  // namespace

const ProblemCode kSystemProblem{"SystemProblem", "%1"};

Status Status::problem(const ProblemCode& code, std::vector<ProblemArgument> arguments) {
    // The pattern is filled in first, because the arguments are moved away into the Problem below.
    Status status(english_text(code.pattern, arguments));
    // ok() tests only for an empty message, so a failure with an empty one would pass as ok.
    assert(!status.message_.empty());
    // Keeps the address of `code`, which is() compares, so a code must outlive the statuses made
    // from it.
    status.problem_ = std::make_shared<const Problem>(Problem{&code, std::move(arguments)});
    return status;
}

Status system_error(int error) {
    ProblemArgument argument = argument_of(ProblemArgument::Kind::system, std::strerror(error));
    // Kept beside strerror's words, so that the failure can still be worded from its number.
    argument.whole = static_cast<std::uint64_t>(error);
    return Status::problem(kSystemProblem, {std::move(argument)});
}

namespace problem {

ProblemArgument text(std::string value) {
    return argument_of(ProblemArgument::Kind::text, std::move(value));
}

ProblemArgument phrase(std::string words, const char* context) {
    ProblemArgument argument = argument_of(ProblemArgument::Kind::phrase, std::move(words));
    // Only the pointer is kept, so `context` must stay valid as long as the argument does, as a
    // string literal would.
    argument.context = context;
    return argument;
}

ProblemArgument number(double value) {
    ProblemArgument argument = argument_of(ProblemArgument::Kind::number, number_text(value));
    argument.number = value;
    return argument;
}

ProblemArgument decimal(double value) {
    char text[400];  // the longest fixed form of a double is 309 digits and a sign
    // The fixed format gives "0.00001" where number() gives "1e-05".
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    ProblemArgument argument = argument_of(ProblemArgument::Kind::decimal,
                                           std::string(text, static_cast<std::size_t>(end - text)));
    argument.number = value;
    return argument;
}

ProblemArgument whole(std::uint64_t value) {
    ProblemArgument argument = argument_of(ProblemArgument::Kind::whole, std::to_string(value));
    argument.whole = value;
    return argument;
}

ProblemArgument failure(const Status& failure) {
    // Starts as plain words, and stays so for a failure from Status::error() or with_context(),
    // which has no typed form.
    ProblemArgument argument = argument_of(ProblemArgument::Kind::text, failure.message());
    if (const Problem* typed = failure.typed()) {
        argument.kind = ProblemArgument::Kind::problem;
        // A copy of the Problem, so the argument stays whole after `failure` is gone.
        argument.inner = std::make_shared<const Problem>(*typed);
    }
    return argument;
}

}  // namespace problem
