// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-sim --lesson: every shipped lesson passes with its solution and
// fails with no commands, the README's example lesson works as written, and
// bad input is refused before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "TestFiles.h"

namespace {

using simtest::run_sim;

constexpr int kPassed = 0;
constexpr int kBadInput = 2;
constexpr int kFailed = 3;

std::vector<std::filesystem::path> shipped_lessons() {
    std::vector<std::filesystem::path> lessons;
    for (const auto& entry : std::filesystem::directory_iterator(MORVIKA_LESSONS)) {
        if (entry.path().extension() == ".toml") {
            lessons.push_back(entry.path());
        }
    }
    return lessons;
}

void expect_passes_and_fails(const std::filesystem::path& lesson) {
    std::filesystem::path solution = lesson;
    solution.replace_extension(".solution");
    ASSERT_TRUE(std::filesystem::exists(solution)) << lesson << " has no solution beside it";
    const auto solved = run_sim({"--lesson", lesson.string(), "--solution", solution.string()});
    EXPECT_EQ(solved.exit_status, kPassed) << lesson << "\n" << solved.out << solved.err;
    EXPECT_NE(solved.out.find(": PASS\n"), std::string::npos) << solved.out;
    const auto nothing = run_sim({"--lesson", lesson.string()});
    EXPECT_EQ(nothing.exit_status, kFailed) << lesson << "\n" << nothing.out << nothing.err;
    EXPECT_NE(nothing.out.find(": FAIL\n"), std::string::npos) << nothing.out;
}

// Each lesson in the directory, whatever its name, is its own test; the
// ones named here must be among them, so that none is lost unnoticed.
class ShippedLessonTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(ShippedLessonTest, PassesWithItsSolutionAndFailsWithNone) {
    expect_passes_and_fails(GetParam());
}

INSTANTIATE_TEST_SUITE_P(SimLesson, ShippedLessonTest, testing::ValuesIn(shipped_lessons()),
                         [](const testing::TestParamInfo<std::filesystem::path>& param_info) {
                             std::string name;
                             for (const char c : param_info.param.stem().string()) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(SimLesson, TheShippedLessonsAreThere) {
    std::vector<std::string> names;
    for (const auto& lesson : shipped_lessons()) {
        names.push_back(lesson.stem().string());
    }
    for (const char* name : {"filter-by-hand", "first-backflush", "pump-trip"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

// The example of the README's "Writing a lesson", kept as files here and
// checked to be in the README word for word.
TEST(SimLesson, ReadmeExampleWorksAsWritten) {
    const std::filesystem::path lesson = MORVIKA_EXAMPLE "/start-the-cooling.toml";
    expect_passes_and_fails(lesson);
    const std::string readme = read_file(MORVIKA_README);
    ASSERT_FALSE(readme.empty());
    for (const char* file : {"start-the-cooling.toml", "start-the-cooling.solution"}) {
        const std::string text = read_file(std::filesystem::path(MORVIKA_EXAMPLE) / file);
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_NE(readme.find(text), std::string::npos) << "README lacks " << file << " as is";
    }
    const auto solved = run_sim({"--lesson", lesson.string(), "--solution",
                                 std::string(MORVIKA_EXAMPLE "/start-the-cooling.solution")});
    EXPECT_NE(readme.find(solved.out), std::string::npos) << "README lacks the output as printed:\n"
                                                          << solved.out;
}

TEST(SimLesson, BadInputIsRefusedBeforeAnythingRuns) {
    TempDir dir;
    const std::string bad = (dir.path() / "bad.toml").string();
    std::ofstream(bad) << "format = 1\ntitle = \"T\"\npass_mark = 50\nspeed = 3\n";
    const std::string early = (dir.path() / "early.solution").string();
    std::ofstream(early) << "0:open:P1\n";
    const std::string unknown_alarm = (dir.path() / "alarm.solution").string();
    std::ofstream(unknown_alarm) << "400:ack:F1-CLEAN\n";
    const std::string example = MORVIKA_EXAMPLE "/start-the-cooling.toml";
    const std::string shipped = MORVIKA_LESSONS "/filter-by-hand.toml";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--lesson", bad}, bad + ":4: unknown key 'speed'"},
        {{"--lesson", example, "--solution", bad}, bad + ":1: bad command"},
        {{"--lesson", shipped, "--solution", early}, "comes before the lesson's start"},
        {{"--lesson", shipped, "--solution", unknown_alarm},
         "400:ack:F1-CLEAN names no alarm of the lesson: 'F1-CLEAN'"},
        {{"--solution", early}, "--solution needs --lesson"},
        {{"--lesson", example, "--steps", "10"}, "--steps does not go with --lesson"},
    };
    for (const Case& c : cases) {
        const auto result = run_sim(c.args);
        EXPECT_EQ(result.exit_status, kBadInput) << c.message;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
