// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the teacher does to a group of trainees, or to all: each action is
// taken on every trainee of the group at once, between two of the server's
// ticks, so that it reaches every plant in the same tick. Whatever changes
// a plant is a command of the common type given through the trainee's
// runner (Trainee::give_instructor); the teacher's freeze, speed and
// restart act on the trainee's pace and lesson run. Each trainee's client
// is told what changed.
//
// A group is a list of tokens (Trainee::token()); a token no trainee has
// any more (removed meanwhile) is passed over.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Status.h"
#include "classroom/ClassServer.h"
#include "model/Command.h"

namespace classroom {

// Gives `command` to every plant of `group`. With `now`, at each plant's
// present step; else at the command's own step, the same for all of them.
// All or none: if one plant cannot take it (the step has passed for it, its
// lesson is over, the lesson does not allow it), no plant gets it and the
// failure names that trainee. Its value and target are checked first.
Status give_group(ClassServer& server, const QStringList& group, Command command, bool now);

// The teacher's freeze of every plant of `group`, or its end.
void freeze_group(ClassServer& server, const QStringList& group, bool frozen);
// Ends the briefing of each, or goes on after a freeze its lesson asked for.
void start_group(ClassServer& server, const QStringList& group);
// Every plant back to its start (Trainee::restart()).
void restart_group(ClassServer& server, const QStringList& group);
// Every plant at kSpeeds[index].
void speed_group(ClassServer& server, const QStringList& group, int index);

// ---- One trainee, watched by the teacher (the token's trainee).

// Withdraws the teacher's armed `command` (Trainee::cancel_instructor());
// false if the trainee has no such command armed.
bool cancel_one(ClassServer& server, const QString& token, const Command& command);
// Under the teacher's freeze, one step (Trainee::step_once()).
Status step_one(ClassServer& server, const QString& token);
// Back to the plant's backtrack point `index` (Trainee::backtrack_to()).
Status backtrack_one(ClassServer& server, const QString& token, std::size_t index);
// The teacher's message to each; an empty text or one over
// kMaxTeacherMessage characters is refused.
inline constexpr qsizetype kMaxTeacherMessage = 500;
Status tell_group(ClassServer& server, const QStringList& group, const QString& text);
// Removes each from the class (ClassServer::remove()); how many were.
int remove_group(ClassServer& server, const QStringList& group);

// One check across the class: its points (weight less deduction) for each
// trainee who has the lesson, their average and spread.
struct CheckSummary {
    std::string name;
    double weight = 0.0;
    int count = 0;           // trainees counted
    double average = 0.0;    // points
    double deviation = 0.0;  // standard deviation of the points, over the count
    double lowest = 0.0;
    double highest = 0.0;
};
struct ClassSummary {
    std::vector<CheckSummary> checks;  // in the lesson's order
    CheckSummary score;                // the score in percent, as a check's points
    int finished = 0;                  // trainees whose lesson ended
    int passed = 0;
};
// The summary of `trainees`' lesson runs so far; empty without a lesson.
ClassSummary class_summary(std::span<const Trainee* const> trainees, const lesson::Lesson* lesson);

}  // namespace classroom
