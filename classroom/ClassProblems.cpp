// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/ClassProblems.h"

#include <QCoreApplication>
#include <QString>

namespace classroom {

// Each pattern written out in its line, for the catalogue's tools.
const ProblemCode kNotJsonObject{"ClassServer",
                                 QT_TRANSLATE_NOOP("ClassServer", "not a JSON object")};
// The context stands twice in each definition: as the object's own field and inside the macro,
// which only marks the text for the translation tools and yields it unchanged. The two must agree
// for a translation to be found.
const ProblemCode kUnknownMessageType{"ClassServer",
                                      QT_TRANSLATE_NOOP("ClassServer", "unknown message type")};
const ProblemCode kBinaryMessage{"ClassServer",
                                 QT_TRANSLATE_NOOP("ClassServer", "binary messages are not taken")};
const ProblemCode kJoinFirst{"ClassServer", QT_TRANSLATE_NOOP("ClassServer", "join first")};
const ProblemCode kAlreadyJoined{"ClassServer", QT_TRANSLATE_NOOP("ClassServer", "already joined")};
// The %1 is a place for a figure that comes with each failure, here the limit; a translation has
// to keep it.
const ProblemCode kTooManyMessages{
    "ClassServer",
    QT_TRANSLATE_NOOP("ClassServer",
                      "more than %1 messages in a second: the connection is closed")};
const ProblemCode kWrongCode{"ClassServer", QT_TRANSLATE_NOOP("ClassServer", "wrong code")};
const ProblemCode kUnknownToken{"ClassServer", QT_TRANSLATE_NOOP("ClassServer", "unknown token")};
const ProblemCode kTooManyWrongCodes{
    "ClassServer", QT_TRANSLATE_NOOP("ClassServer", "too many wrong codes: try again in %1 s")};
const ProblemCode kNameTaken{"ClassServer", QT_TRANSLATE_NOOP("ClassServer", "the name is taken")};
const ProblemCode kNameEmpty{"ClassServer", QT_TRANSLATE_NOOP("ClassServer", "the name is empty")};
const ProblemCode kNameTooLong{
    "ClassServer", QT_TRANSLATE_NOOP("ClassServer", "the name is longer than %1 characters")};
// %1 stands for the character's code point after "U+", since the character itself would not be
// visible in the message.
const ProblemCode kNameHiddenChar{
    "ClassServer",
    QT_TRANSLATE_NOOP("ClassServer", "the name holds the character U+%1, which does not show")};
const ProblemCode kTakenOver{
    "ClassServer", QT_TRANSLATE_NOOP("ClassServer", "another connection took this trainee over")};
const ProblemCode kRemoved{
    "ClassServer", QT_TRANSLATE_NOOP("ClassServer", "the teacher removed you from the class")};
const ProblemCode kCommandText{
    "ClassServer",
    QT_TRANSLATE_NOOP("ClassServer", "a command is a text of at most %1 characters")};
const ProblemCode kLessonOver{"ClassServer",
                              QT_TRANSLATE_NOOP("ClassServer", "the lesson is over")};
const ProblemCode kStepGiven{
    "ClassServer",
    QT_TRANSLATE_NOOP("ClassServer", "a command is given without its step, e.g. 'open:P1'")};
const ProblemCode kMalfunctionsRefused{
    "ClassServer",
    QT_TRANSLATE_NOOP("ClassServer", "malfunctions are the instructor's, not the trainee's")};
const ProblemCode kUnknownAlarm{"ClassServer",
                                QT_TRANSLATE_NOOP("ClassServer", "unknown alarm %1")};
// Two places, the picture's width and height in that order; being numbered, they can change places
// in a translation.
const ProblemCode kBadPress{
    "ClassServer",
    QT_TRANSLATE_NOOP("ClassServer", "a press is at whole pixels x and y of the %1 x %2 picture")};

namespace {

// Pairs each code with its key, a plain literal that stays the same whatever language the message
// is shown in. A new code of this context needs a row here, or problem_key() falls back to the
// context's name for it.
const ClassProblem kProblems[] = {
    {kNotJsonObject, "not-json-object"},
    {kUnknownMessageType, "unknown-type"},
    {kBinaryMessage, "binary-message"},
    {kJoinFirst, "join-first"},
    {kAlreadyJoined, "already-joined"},
    {kTooManyMessages, "too-many-messages"},
    {kWrongCode, "wrong-code"},
    {kUnknownToken, "unknown-token"},
    {kTooManyWrongCodes, "too-many-wrong-codes"},
    {kNameTaken, "name-taken"},
    {kNameEmpty, "name-empty"},
    {kNameTooLong, "name-too-long"},
    {kNameHiddenChar, "name-hidden-character"},
    {kTakenOver, "taken-over"},
    {kRemoved, "removed"},
    {kCommandText, "command-text"},
    {kLessonOver, "lesson-over"},
    {kStepGiven, "step-given"},
    {kMalfunctionsRefused, "malfunction-refused"},
    {kUnknownAlarm, "unknown-alarm"},
    {kBadPress, "bad-press"},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and the caller owns nothing.
std::span<const ClassProblem> class_problems() {
    return kProblems;
}

// Gives an empty string for a failure without a typed problem, the table's key for a code listed
// above, and otherwise a key made from the code's context.
QString problem_key(const Status& failure) {
    const Problem* typed = failure.typed();
    if (typed == nullptr) {
        return {};
    }
    for (const ClassProblem& problem : kProblems) {
        // Compares addresses, not texts: a failure matches only if it was made from the very
        // object listed, and another code with the same words does not.
        if (&problem.code == typed->code) {
            return QString::fromLatin1(problem.key);
        }
    }
    // Reached by typed failures whose code is not in the table. They share one key per context: a
    // context "ClassServer" would give "classserver".
    return QString::fromLatin1(typed->code->context).toLower();
}

}  // namespace classroom
