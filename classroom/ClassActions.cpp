// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/ClassActions.h"

#include <algorithm>
#include <cmath>

#include "base/QuoteText.h"
#include "lesson/Lesson.h"

namespace classroom {

namespace {

// Carries out the teacher's actions on one trainee or a list of them, and sums up the lesson
// results of a class. Group actions that act on plants first turn tokens into trainees with
// members(), which skips unknown ones, then act on each and report it through the server's
// changed(). give_group() makes two passes, checking each plant before it touches one;
// tell_group() and remove_group() hand the tokens straight to the server. class_summary() feeds
// points through count() and closes each row with finish().
std::vector<Trainee*> members(ClassServer& server, const QStringList& group) {
    std::vector<Trainee*> found;
    for (const QString& token : group) {
        if (Trainee* trainee = server.trainee(token)) {
            found.push_back(trainee);
        }
    }
    return found;
}

// Puts the trainee's name in front, so that a failure for a whole group shows whose plant stopped
// it.
Status named(const Trainee& trainee, const std::string& problem) {
    return Status::error(quote_text(trainee.name().toStdString()) + ": " + problem);
}

// Adds one figure to a summary being counted: the sum in `average`, the
// sum of squares in `deviation`, until finish().
void count(CheckSummary& summary, double figure) {
    // The first figure sets both extremes: measured against the initial 0.0, points of 6, 8 and 10
    // would show a lowest of 0. Hence the count is raised only afterwards.
    summary.lowest = summary.count == 0 ? figure : std::min(summary.lowest, figure);
    summary.highest = summary.count == 0 ? figure : std::max(summary.highest, figure);
    ++summary.count;
    summary.average += figure;
    summary.deviation += figure * figure;
}

// Call once per summary, after the last count(): the results replace the running sums, and a
// second call would divide again. For 6, 8 and 10 the sums are 24 and 200: mean 8, variance 200 /
// 3 - 64 = 2.67, deviation 1.63.
void finish(CheckSummary& summary) {
    if (summary.count == 0) {
        summary.deviation = 0.0;
        return;
    }
    const double n = summary.count;
    const double mean = summary.average / n;
    const double variance = summary.deviation / n - mean * mean;
    summary.average = mean;
    // Rounding can leave the variance of equal figures just below zero, where the square root
    // would be NaN.
    summary.deviation = variance > 0.0 ? std::sqrt(variance) : 0.0;
}

}  // namespace

Status give_group(ClassServer& server, const QStringList& group, Command command, bool now) {
    if (Status valid = check_command(command); !valid) {
        return valid;
    }
    const std::vector<Trainee*> plants = members(server, group);
    for (const Trainee* trainee : plants) {
        if (trainee->ended()) {
            return named(*trainee, "the lesson is over");
        }
        // A command for the plant's present step is still in time; only an earlier one is refused.
        if (!now && command.step < trainee->runner().step()) {
            return named(*trainee, "that plant time has passed");
        }
        if (const lesson::Lesson* lesson = trainee->lesson()) {
            // Plants may stand at different steps, so with `now` the lesson judges a copy stamped
            // with this plant's own step, the same step the second pass gives.
            Command at = command;
            at.step = now ? trainee->runner().step() : command.step;
            if (Status allowed = lesson::LessonCommandCheck(*lesson)(at); !allowed) {
                return named(*trainee, allowed.message());
            }
        }
    }
    for (Trainee* trainee : plants) {
        Command at = command;
        at.step = now ? trainee->runner().step() : command.step;
        // Checked above for every plant: the runner's own check of the
        // same command cannot fail.
        require_ok(trainee->give_instructor(at), "a command checked for every plant");
        server.changed(trainee->token(), false);
    }
    return {};
}

void freeze_group(ClassServer& server, const QStringList& group, bool frozen) {
    for (Trainee* trainee : members(server, group)) {
        trainee->set_frozen(frozen);
        server.changed(trainee->token(), false);
    }
}

void start_group(ClassServer& server, const QStringList& group) {
    for (Trainee* trainee : members(server, group)) {
        if (trainee->start()) {
            server.changed(trainee->token(), false);
        }
    }
}

void restart_group(ClassServer& server, const QStringList& group) {
    for (Trainee* trainee : members(server, group)) {
        trainee->restart();
        // The flag is true here and in backtrack_one(), the two actions that take a plant back.
        server.changed(trainee->token(), true);
    }
}

void speed_group(ClassServer& server, const QStringList& group, int index) {
    for (Trainee* trainee : members(server, group)) {
        if (trainee->set_speed_index(index)) {
            server.changed(trainee->token(), false);
        }
    }
}

bool cancel_one(ClassServer& server, const QString& token, const Command& command) {
    Trainee* trainee = server.trainee(token);
    if (trainee == nullptr || !trainee->cancel_instructor(command)) {
        return false;
    }
    server.changed(token, false);
    return true;
}

Status step_one(ClassServer& server, const QString& token) {
    Trainee* trainee = server.trainee(token);
    if (trainee == nullptr) {
        return Status::error("the trainee has left the class");
    }
    if (Status stepped = trainee->step_once(); !stepped) {
        return named(*trainee, stepped.message());
    }
    server.changed(token, false);
    return {};
}

Status backtrack_one(ClassServer& server, const QString& token, std::size_t index) {
    Trainee* trainee = server.trainee(token);
    if (trainee == nullptr) {
        return Status::error("the trainee has left the class");
    }
    if (Status back = trainee->backtrack_to(index); !back) {
        return named(*trainee, back.message());
    }
    server.changed(token, true);
    return {};
}

Status tell_group(ClassServer& server, const QStringList& group, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return Status::error("the message is empty");
    }
    // Measured after trimming: 500 characters with blanks around them pass, 501 do not.
    if (trimmed.size() > kMaxTeacherMessage) {
        return Status::error("the message is longer than " + std::to_string(kMaxTeacherMessage) +
                             " characters");
    }
    for (const QString& token : group) {
        server.tell(token, trimmed);
    }
    return {};
}

int remove_group(ClassServer& server, const QStringList& group) {
    int removed = 0;
    // Goes by token, so no Trainee pointer is held across a removal.
    for (const QString& token : group) {
        removed += server.remove(token) ? 1 : 0;
    }
    return removed;
}

ClassSummary class_summary(std::span<const Trainee* const> trainees, const lesson::Lesson* lesson) {
    ClassSummary summary;
    if (lesson == nullptr) {
        return summary;
    }
    bool named_checks = false;
    for (const Trainee* trainee : trainees) {
        const lesson::LessonRun* run = trainee->lesson_run();
        if (run == nullptr) {
            continue;
        }
        const lesson::LessonResult result = run->result();
        // The first trainee with a run supplies the names and weights of the rows; later results
        // are matched to them by position.
        if (!named_checks) {
            for (const lesson::CheckResult& check : result.checks) {
                summary.checks.push_back({.name = check.name, .weight = check.weight});
            }
            named_checks = true;
        }
        for (std::size_t i = 0; i < result.checks.size() && i < summary.checks.size(); ++i) {
            // A check of weight 20 with a deduction of 5 counts as 15 points.
            count(summary.checks[i], result.checks[i].weight - result.checks[i].deduction);
        }
        count(summary.score, result.score);
        summary.finished += result.finished ? 1 : 0;
        // A run still going is not counted as passed, even if its result so far says so.
        summary.passed += result.finished && result.passed ? 1 : 0;
    }
    summary.score.name = "score";
    summary.score.weight = 100.0;
    for (CheckSummary& check : summary.checks) {
        finish(check);
    }
    finish(summary.score);
    return summary;
}

}  // namespace classroom
