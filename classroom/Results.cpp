// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/Results.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <vector>

#include "base/FileWrite.h"
#include "base/NumberText.h"

namespace classroom {

namespace {

// Builds the class's result files: a table with a row per trainee and a text of each trainee's
// commands. write_results() makes all the contents in memory and hands them to replace_files() in
// one call. The table's solution column and the solution's file name both come from the trainee's
// file_stem(), so a row leads to its file.
constexpr qsizetype kStemLength = 40;

// `taken` must hold stems already case-folded: "Anna" is looked up as "anna", and an entry stored
// as "Anna" would not be found.
bool taken_without_case(const QString& stem, const QSet<QString>& taken) {
    return taken.contains(stem.toCaseFolded());
}

// The score as morvika-sim prints it, so that the two compare as text.
std::string score_text(double score, double pass_mark) {
    // The largest double has 309 digits before the point, so 400 leaves room for the sign and
    // decimals; snprintf() cuts anything longer.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", lesson::score_decimals(score, pass_mark), score);
    return text;
}

}  // namespace

QString file_stem(const QString& name, const QSet<QString>& taken) {
    QString stem;
    for (const QChar c : name) {
        const bool kept = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ||
                          c == QLatin1Char('.');
        // Replaced, not dropped, so the words stay apart: "Bo Ek" becomes "Bo_Ek".
        stem.append(kept ? c : QLatin1Char('_'));
        if (stem.size() >= kStemLength) {
            break;
        }
    }
    // A surrogate pair cut in two would not be a character.
    if (!stem.isEmpty() && stem.back().isHighSurrogate()) {
        stem.chop(1);
    }
    // The whole run of leading dots goes, "..a" becoming "__a", so the stem cannot be "." or "..",
    // which name directories.
    for (qsizetype i = 0; i < stem.size() && stem[i] == QLatin1Char('.'); ++i) {
        stem[i] = QLatin1Char('_');
    }
    if (stem.isEmpty()) {
        stem = QStringLiteral("trainee");
    }
    QString unique = stem;
    // The number is added to the stem, not to the last try: anna, anna-2, anna-3. It comes on top
    // of the 40 characters.
    for (int n = 2; taken_without_case(unique, taken); ++n) {
        unique = stem + QLatin1Char('-') + QString::number(n);
    }
    return unique;
}

std::string csv_field(const std::string& text, bool is_text) {
    std::string field = text;
    // Done before the need for quotes is decided, so the apostrophe ends up inside them: =1,2
    // becomes "'=1,2".
    if (is_text && !field.empty() &&
        (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@')) {
        field.insert(0, 1, '\'');
    }
    const bool quoted = field.find_first_of(",\"\r\n") != std::string::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) {
        return field;
    }
    std::string out = "\"";
    for (const char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::string solution_text(const Trainee& trainee) {
    // The name holds no line end (name_problem() refuses one).
    std::string text = "# The commands of " + trainee.name().toStdString() + "\n";
    for (const Command& command : trainee.commands()) {
        text += command_text(command) + "\n";
    }
    return text;
}

std::string class_csv(std::span<const Trainee* const> trainees, const lesson::Lesson* lesson) {
    std::string text = "trainee,solution,lesson,step,score,verdict";
    if (lesson != nullptr) {
        for (const lesson::LessonCheck& check : lesson->checks) {
            text += "," + csv_field(check.name);
        }
    }
    text += "\n";
    for (const Trainee* trainee : trainees) {
        text += csv_field(trainee->name().toStdString()) + ",";
        text += csv_field((trainee->file_stem() + QStringLiteral(".solution")).toStdString()) + ",";
        const lesson::LessonRun* run = trainee->lesson_run();
        // The step is written even without a lesson; the commas around it keep it in its column,
        // with lesson, score and verdict empty.
        if (lesson == nullptr || run == nullptr) {
            text += "," + std::to_string(trainee->runner().step()) + ",,\n";
            continue;
        }
        const lesson::LessonResult result = run->result();
        // Passed as no text, so the path gets no apostrophe whatever it starts with.
        text += csv_field(lesson->path, false) + ",";
        text += std::to_string(trainee->runner().step()) + ",";
        text += score_text(result.score, lesson->pass_mark) + ",";
        text += result.finished ? (result.passed ? "PASS" : "FAIL") : "unfinished";
        for (const lesson::CheckResult& check : result.checks) {
            text += "," + number_text(check.deduction);
        }
        text += "\n";
    }
    return text;
}

Status write_results(const QString& dir, std::span<const Trainee* const> trainees,
                     std::span<const Trainee* const> solutions, const lesson::Lesson* lesson) {
    const QDir folder(dir);
    std::vector<FileContent> files;
    files.push_back({QFile::encodeName(folder.filePath(QStringLiteral("class.csv"))).toStdString(),
                     class_csv(trainees, lesson)});
    for (const Trainee* trainee : solutions) {
        const QString name = trainee->file_stem() + QStringLiteral(".solution");
        files.push_back(
            {QFile::encodeName(folder.filePath(name)).toStdString(), solution_text(*trainee)});
    }
    return replace_files(files);
}

}  // namespace classroom
