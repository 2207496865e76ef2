// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the class server refuses and why, as typed failures (base/Status.h)
// under the context "ClassServer": each a code, told to a client in its
// trainee's language (ClassTexts::problem_text) from the program's
// catalogue, in English where it has no translation. The "error" message's
// "code" field names the code by its key, the same in every language, for
// clients that act on a refusal rather than show it.
#pragma once

#include <QString>
#include <span>

#include "base/Status.h"

namespace classroom {

// A refusal's code and its key on the wire.
struct ClassProblem {
    const ProblemCode& code;
    const char* key;
};

// The messages.
extern const ProblemCode kNotJsonObject;
extern const ProblemCode kUnknownMessageType;
extern const ProblemCode kBinaryMessage;
extern const ProblemCode kJoinFirst;
extern const ProblemCode kAlreadyJoined;
extern const ProblemCode kTooManyMessages;  // %1: the most in a second
// Joining.
extern const ProblemCode kWrongCode;
extern const ProblemCode kUnknownToken;
extern const ProblemCode kTooManyWrongCodes;  // %1: seconds to wait
extern const ProblemCode kNameTaken;
extern const ProblemCode kNameEmpty;
extern const ProblemCode kNameTooLong;     // %1: the most characters
extern const ProblemCode kNameHiddenChar;  // %1: the character's code point, hex
// The trainee's connection.
extern const ProblemCode kTakenOver;
extern const ProblemCode kRemoved;
// Commands and presses.
extern const ProblemCode kCommandText;  // %1: the most characters
extern const ProblemCode kLessonOver;
extern const ProblemCode kStepGiven;
extern const ProblemCode kMalfunctionsRefused;
extern const ProblemCode kUnknownAlarm;  // %1: the tag, quoted
extern const ProblemCode kBadPress;      // %1, %2: the picture's width and height

// Every code above with its key.
std::span<const ClassProblem> class_problems();
// The key of `failure`'s code if it is one of the class's, else the key of
// its code's context ("Command", "Lesson") in lower case; empty for a
// failure in words only.
QString problem_key(const Status& failure);

}  // namespace classroom
