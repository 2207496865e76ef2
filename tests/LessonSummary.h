// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson's result as text, every figure exact, so that two results (a
// window's and a headless run's, or two runs') compare as strings and a
// difference shows which figure differs.
#pragma once

#include <cstdio>
#include <string>

#include "lesson/LessonRun.h"

inline std::string lesson_summary(const lesson::LessonResult& result) {
    char number[64];
    std::string text;
    for (const lesson::CheckResult& check : result.checks) {
        std::snprintf(number, sizeof number, "%.17g", check.deduction);
        text += check.name + "|" + check.figure + "|" + number + "\n";
    }
    std::snprintf(number, sizeof number, "%.17g", result.score);
    text += std::string("score ") + number + (result.passed ? " pass" : " fail") +
            (result.finished ? " finished at " + std::to_string(result.end_step) : " running");
    return text;
}
