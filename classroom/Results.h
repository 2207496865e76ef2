// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class's results: class.csv, one row per trainee, and each trainee's
// solution, the commands they gave in the form morvika-sim --solution reads.
#pragma once

#include <QSet>
#include <QString>
#include <span>
#include <string>

#include "base/Status.h"
#include "classroom/Trainee.h"

namespace classroom {

// `name` made safe as a file name's stem: letters, digits, '-', '_' and
// '.' kept, every other character a '_', no leading dot, at most 40
// characters, and, compared without case, none of `taken` (a "-2", "-3"
// ... is added until it is not). `taken` is not changed.
QString file_stem(const QString& name, const QSet<QString>& taken);

// A CSV field: quoted when it holds a comma, a quote, a line end or blanks
// at its ends, its quotes doubled. A text field that starts with '=', '+',
// '-' or '@' gets a "'" before it, so that a spreadsheet shows it as text
// rather than reading a formula.
std::string csv_field(const std::string& text, bool is_text = true);

// The file of a trainee's solution: a comment naming the trainee, then each
// command in the form "S:ACTION:TARGET[:VALUE]", one a line.
std::string solution_text(const Trainee& trainee);

// class.csv: "trainee,solution,lesson,step,score,verdict", then a column
// per check of the lesson with its deduction; one row per trainee. The
// score is written as morvika-sim writes it; the verdict is PASS or FAIL
// once the lesson ended, "unfinished" before; without a lesson the score,
// verdict and lesson are empty.
std::string class_csv(std::span<const Trainee* const> trainees, const lesson::Lesson* lesson);

// Replaces class.csv, with a row for each of `trainees`, and the solution
// of each of `solutions` in `dir`, all or none.
Status write_results(const QString& dir, std::span<const Trainee* const> trainees,
                     std::span<const Trainee* const> solutions, const lesson::Lesson* lesson);

}  // namespace classroom
