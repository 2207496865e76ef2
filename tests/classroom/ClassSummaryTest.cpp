// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class summary over real trainees' lesson runs: each check's average,
// spread, lowest and highest points, and the score's, without a window.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "classroom/ClassActions.h"
#include "classroom/Trainee.h"
#include "lesson/Lesson.h"
#include "tests/classroom/ClassProcess.h"

namespace {

// The pump started by 0:10 (50 points), the cooling flow up at the end
// (50 points); it ends at 1:00.
std::optional<lesson::Lesson> read_lesson(const QTemporaryDir& dir) {
    const QString path = classtest::write_lesson(dir);
    Result<lesson::Lesson> read = lesson::load_lesson(path.toStdString());
    return read ? std::optional<lesson::Lesson>(std::move(*read)) : std::nullopt;
}

// The lesson run to its end at x50, the trainee having started the pump or not.
std::unique_ptr<classroom::Trainee> run(const lesson::Lesson& lesson, const char* name,
                                        bool starts_pump) {
    auto trainee = std::make_unique<classroom::Trainee>(
        QString::fromLatin1(name), QStringLiteral("token"), QString::fromLatin1(name), &lesson,
        static_cast<int>(lesson::kSpeeds.size()) - 1);
    trainee->set_connected(true);
    if (starts_pump && !trainee->give("open:P1").ok()) {
        return nullptr;
    }
    trainee->start();
    for (int tick = 0; tick < 100 && !trainee->ended(); ++tick) {
        trainee->tick();
    }
    return trainee->ended() ? std::move(trainee) : nullptr;
}

TEST(ClassSummary, ChecksAndScoreAveragedWithTheirSpread) {
    QTemporaryDir dir;
    const std::optional<lesson::Lesson> lesson = read_lesson(dir);
    ASSERT_TRUE(lesson);
    std::vector<std::unique_ptr<classroom::Trainee>> class_of_three;
    class_of_three.push_back(run(*lesson, "Anna", true));
    class_of_three.push_back(run(*lesson, "Bo", false));
    class_of_three.push_back(run(*lesson, "Cilla", true));
    std::vector<const classroom::Trainee*> trainees;
    for (const auto& trainee : class_of_three) {
        ASSERT_NE(trainee, nullptr);
        trainees.push_back(trainee.get());
    }

    const classroom::ClassSummary summary = classroom::class_summary(trainees, &*lesson);
    EXPECT_EQ(summary.finished, 3);
    EXPECT_EQ(summary.passed, 2);
    ASSERT_EQ(summary.checks.size(), 2u);
    // Points 50, 0, 50 in each check; scores 100, 0, 100.
    const double third = 1.0 / 3.0;
    const struct {
        const classroom::CheckSummary& check;
        double full;
    } expected[] = {{summary.checks[0], 50.0}, {summary.checks[1], 50.0}, {summary.score, 100.0}};
    for (const auto& [check, full] : expected) {
        SCOPED_TRACE(check.name);
        EXPECT_EQ(check.count, 3);
        EXPECT_NEAR(check.average, 2.0 * third * full, 1e-9);
        // The population's deviation of {f, 0, f}: f times sqrt(2) / 3.
        EXPECT_NEAR(check.deviation, full * std::sqrt(2.0) / 3.0, 1e-9);
        EXPECT_EQ(check.lowest, 0.0);
        EXPECT_EQ(check.highest, full);
    }
    EXPECT_EQ(summary.checks[0].name, "Pump started by 0:10");

    // One trainee alone: no spread; none: nothing counted; no lesson: empty.
    const std::vector<const classroom::Trainee*> one = {trainees[0]};
    const classroom::ClassSummary alone = classroom::class_summary(one, &*lesson);
    EXPECT_EQ(alone.score.count, 1);
    EXPECT_EQ(alone.score.average, 100.0);
    EXPECT_EQ(alone.score.deviation, 0.0);
    EXPECT_EQ(classroom::class_summary({}, &*lesson).score.count, 0);
    EXPECT_TRUE(classroom::class_summary(trainees, nullptr).checks.empty());
}

}  // namespace
