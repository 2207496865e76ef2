// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// morvika-sim --lesson: every shipped lesson scores 100 % with its solution
// and fails with no commands, the README's example lesson works as written, and
// bad input is refused before anything runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/TestFiles.h"
#include "tests/sim/SimProcess.h"

namespace {

using simtest::run_sim;

// Exit statuses the tests expect of morvika-sim. 3 means the lesson ran and was scored below its
// pass, 2 that the input was refused, so a test asking for one cannot be satisfied by the other. 0
// is also what a plain run without a lesson gives.
constexpr int kPassed = 0;
constexpr int kBadInput = 2;
constexpr int kFailed = 3;

// Takes the .toml files only, since snapshots and solutions lie in the same directory. The order
// is whatever the file system gives, so callers must not rely on it; the tests below take their
// names from the files, not from positions.
std::vector<std::filesystem::path> shipped_lessons() {
    std::vector<std::filesystem::path> lessons;
    for (const auto& entry : std::filesystem::directory_iterator(MORVIKA_LESSONS)) {
        if (entry.path().extension() == ".toml") {
            lessons.push_back(entry.path());
        }
    }
    return lessons;
}

// Runs the lesson twice, with the solution of the same stem and then with no commands. The ASSERT
// leaves only this function when the solution is missing: the calling test is marked failed but
// goes on after the call.
void expect_passes_and_fails(const std::filesystem::path& lesson) {
    std::filesystem::path solution = lesson;
    solution.replace_extension(".solution");
    ASSERT_TRUE(std::filesystem::exists(solution)) << lesson << " has no solution beside it";
    const auto solved = run_sim({"--lesson", lesson.string(), "--solution", solution.string()});
    EXPECT_EQ(solved.exit_status, kPassed) << lesson << "\n" << solved.out << solved.err;
    // A model solution loses nothing: every check measures what the lesson
    // asks, and the solution does it.
    EXPECT_NE(solved.out.find("\nScore: 100.0 % (pass mark "), std::string::npos) << solved.out;
    // The verdict is looked for apart from the score because the score's line continues with the
    // pass mark, which differs from lesson to lesson.
    EXPECT_NE(solved.out.find(": PASS\n"), std::string::npos) << solved.out;
    const auto nothing = run_sim({"--lesson", lesson.string()});
    // Asking for kFailed and not just a nonzero status matters: a lesson file that is refused
    // would exit with 2 and must not count as one that fails without commands.
    EXPECT_EQ(nothing.exit_status, kFailed) << lesson << "\n" << nothing.out << nothing.err;
    EXPECT_NE(nothing.out.find(": FAIL\n"), std::string::npos) << nothing.out;
}

// Each lesson in the directory, whatever its name, is its own test; the
// ones named here must be among them, so that none is lost unnoticed.
class ShippedLessonTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(ShippedLessonTest, PassesWithItsSolutionAndFailsWithNone) {
    expect_passes_and_fails(GetParam());
}

// The directory is read when the tests are registered, before any of them runs, so a new lesson
// with its solution beside it is tested without a change here.
INSTANTIATE_TEST_SUITE_P(SimLesson, ShippedLessonTest, testing::ValuesIn(shipped_lessons()),
                         [](const testing::TestParamInfo<std::filesystem::path>& param_info) {
                             std::string name;
                             for (const char c : param_info.param.stem().string()) {
                                 // GoogleTest allows only letters, digits and underscores in a
                                 // test name, so filter-by-hand becomes filter_by_hand. Two stems
                                 // that differ only in such characters would collide, which
                                 // GoogleTest refuses. The cast is needed because isalnum is
                                 // undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(SimLesson, TheShippedLessonsAreThere) {
    std::vector<std::string> names;
    for (const auto& lesson : shipped_lessons()) {
        names.push_back(lesson.stem().string());
    }
    for (const char* name :
         {"filter-by-hand", "first-backflush", "planned-backflush", "pump-trip"}) {
        // Asks for membership, not equality, so further lessons may be added freely; renaming or
        // removing one of these four must be matched in the list.
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

// first-backflush's end asks that no alarm is left unacknowledged, not only
// F1-DIRTY: closing V1 for a while raises P1-NOFLOW and VX1-LOWFLOW, which
// fail the end unless they are acknowledged too.
TEST(SimLesson, FirstBackflushEndsWithNoAlarmUnacknowledged) {
    TempDir dir;
    const std::string lesson = MORVIKA_LESSONS "/first-backflush.toml";
    const std::string end = "Check: No alarm unacknowledged and the filter back in line at the end";
    // Both cases shut V1 from 1:50 to 2:10, which at five steps a second is steps 550 to 650. They
    // differ only in the ack:all at 2:20, so the change of verdict comes from that one command.
    const std::pair<const char*, const char*> cases[] = {
        {"1:38:ack:F1-DIRTY\n1:50:close:V1\n2:10:open:V1\n", "does not hold at the end"},
        {"1:38:ack:F1-DIRTY\n1:50:close:V1\n2:10:open:V1\n2:20:ack:all\n", "holds at the end"},
    };
    for (const auto& [commands, verdict] : cases) {
        const std::string solution = (dir.path() / "meddling.solution").string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before morvika-sim reads it. Opening it truncates, so the second case replaces the
        // first.
        std::ofstream(solution) << commands;
        const auto result = run_sim({"--lesson", lesson, "--solution", solution});
        EXPECT_NE(result.out.find(end + " (30.0): " + verdict + ":"), std::string::npos)
            << result.out << result.err;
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
        // An empty string is found in any text, so without this check an empty example file would
        // pass the search below.
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_NE(readme.find(text), std::string::npos) << "README lacks " << file << " as is";
    }
    // Run again because the helper above returns no output. The whole output is searched for in
    // the README, so a change in the wording or scoring of a report must be carried over there
    // too.
    const auto solved = run_sim({"--lesson", lesson.string(), "--solution",
                                 std::string(MORVIKA_EXAMPLE "/start-the-cooling.solution")});
    EXPECT_NE(readme.find(solved.out), std::string::npos) << "README lacks the output as printed:\n"
                                                          << solved.out;
}

// Text from a file or the command line reaches the terminal escaped and
// cut, whatever bytes it holds.
TEST(SimLesson, OutsideTextReachesTheTerminalEscaped) {
    TempDir dir;
    const std::string shipped = MORVIKA_LESSONS "/filter-by-hand.toml";
    const std::string solution = (dir.path() / "evil.solution").string();
    // A hex escape in C++ takes in every hex digit that follows it, so the character after each
    // one here must not be such a digit. The long tail is there for the length check below.
    std::ofstream(solution) << "400:open:V4\x1b[2J\f\xe2\x80\xae\xff" << std::string(100000, 'x')
                            << "\n";
    const std::string alarm = (dir.path() / "alarm.toml").string();
    // The doubled backslashes put the escapes into the file as plain text. The file itself holds
    // no control byte; they come into being only when the TOML string is parsed, a different way
    // in than the raw bytes of the other two cases.
    std::ofstream(alarm) << "format = 1\ntitle = \"T\"\npass_mark = 50\n[[alarm]]\n"
                            "tag = \"\\u001b]0;pwned\\u0007\"\nvalue = \"N4.tryck\"\nlimit = 1\n"
                            "message = \"m\"\n";
    // Both commands stand at step 400, after this lesson's start at step 300, so they are not
    // refused merely for coming too early.
    const std::vector<std::string> cases[] = {
        {"--lesson", shipped, "--solution", solution},
        {"--lesson", shipped, "--at", "400:fail:\x1b[31mV1\xe2\x80\xae:stuck"},
        {"--lesson", alarm},
    };
    for (const auto& args : cases) {
        const auto result = run_sim(args);
        EXPECT_EQ(result.exit_status, kBadInput) << result.err;
        for (const char* raw : {"\x1b", "\f", "\x07", "\xe2\x80\xae", "\xff"}) {
            EXPECT_EQ(result.err.find(raw), std::string::npos) << result.err;
        }
        // The solution's line is over 100,000 characters long, so this bound holds only if the
        // quoted text is cut.
        EXPECT_LT(result.err.size(), 1000u) << result.err;
    }
}

// morvika-sim writes no output over a file it reads, or over another of its
// outputs, however the two are named.
TEST(SimLesson, OutputsNeverOverwriteInputsOrEachOther) {
    TempDir dir;
    const std::filesystem::path lessons = dir.path() / "lessons";
    std::filesystem::create_directory(lessons);
    for (const char* file :
         {"filter-by-hand.toml", "filter-by-hand.morvika", "filter-by-hand.solution"}) {
        // The runs work on copies, so a run that did overwrite its input would spoil these and not
        // the shipped lesson.
        std::filesystem::copy_file(std::filesystem::path(MORVIKA_LESSONS) / file, lessons / file);
    }
    const std::string lesson = (lessons / "filter-by-hand.toml").string();
    const std::string solution = (lessons / "filter-by-hand.solution").string();
    const std::string link = (dir.path() / "link.toml").string();
    // A second name that shares no text with the lesson's path: comparing the paths as strings
    // would not find that both are one file.
    std::filesystem::create_symlink(lesson, link);
    const std::string log = (dir.path() / "run.log").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The "." components name the same file by a different spelling. run.log does not exist yet
    // when it is given twice, so the comparison must also work for files still to be created. The
    // snapshot in the fourth case is not on the command line at all; only the lesson refers to it.
    const Case cases[] = {
        {{"--lesson", lesson, "--log", lesson}, "--log would write the log over the lesson"},
        {{"--lesson", lesson, "--log", link}, "--log would write the log over the lesson"},
        {{"--lesson", lesson, "--solution", solution, "--log",
          (lessons / "." / "filter-by-hand.solution").string()},
         "--log would write the log over the solution"},
        {{"--lesson", lesson, "--log", (lessons / "filter-by-hand.morvika").string()},
         "over a file the lesson reads"},
        {{"--steps", "5", "--log", log, "--events", (dir.path() / "." / "run.log").string()},
         "--log and --events name the same file"},
        {{"--steps", "5", "--load", (lessons / "filter-by-hand.morvika").string(), "--log",
          (lessons / "filter-by-hand.morvika").string()},
         "over the snapshot loaded"},
    };
    const std::string before = read_file(lesson) + read_file(solution);
    for (const Case& c : cases) {
        const auto result = run_sim(c.args);
        EXPECT_EQ(result.exit_status, kBadInput) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(read_file(lesson) + read_file(solution), before);
    // The refusal must come before the outputs are opened, or an empty log would be left behind.
    EXPECT_FALSE(std::filesystem::exists(log));
    // A snapshot may be stepped on in place: it is read before and replaced after.
    const std::string snapshot = (lessons / "filter-by-hand.morvika").string();
    const auto stepped = run_sim({"--steps", "5", "--load", snapshot, "--save", snapshot});
    EXPECT_EQ(stepped.exit_status, kPassed) << stepped.err;
}

TEST(SimLesson, BadInputIsRefusedBeforeAnythingRuns) {
    TempDir dir;
    const std::string bad = (dir.path() / "bad.toml").string();
    // The unknown key is on the fourth line, hence ":4:" in the expected message. The same file
    // also serves as a solution, where its first line is already no command, hence ":1:".
    std::ofstream(bad) << "format = 1\ntitle = \"T\"\npass_mark = 50\nspeed = 3\n";
    const std::string early = (dir.path() / "early.solution").string();
    std::ofstream(early) << "0:open:P1\n";
    const std::string unknown_alarm = (dir.path() / "alarm.solution").string();
    // Step 400 lies after the lesson's start, so the alarm's name is the only thing wrong with
    // this command.
    std::ofstream(unknown_alarm) << "400:ack:F1-CLEAN\n";
    const std::string example = MORVIKA_EXAMPLE "/start-the-cooling.toml";
    const std::string shipped = MORVIKA_LESSONS "/filter-by-hand.toml";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string cr_only = (dir.path() / "cr.solution").string();
    // With no line feed the file is a single line starting with '#'. Were it accepted, the command
    // after the carriage return would pass for part of the comment and be dropped silently.
    std::ofstream(cr_only) << "# the commands\r400:open:V4\r";
    // Opening a pipe for reading blocks while nobody writes to it, and /dev/zero never ends, so
    // both must be refused by their file type before any reading; otherwise the test would hang.
    const NamedPipe pipe(dir.path() / "pipe");
    const std::vector<Case> cases = {
        {{"--lesson", bad}, bad + ":4: unknown key 'speed'"},
        {{"--lesson", example, "--solution", bad}, bad + ":1: bad command"},
        {{"--lesson", shipped, "--solution", early},
         early + ":1: the command '0:open:P1' comes before the lesson's start"},
        {{"--lesson", shipped, "--solution", unknown_alarm},
         unknown_alarm + ":1: the command '400:ack:F1-CLEAN' names no alarm of the lesson: "
                         "'F1-CLEAN'"},
        {{"--lesson", shipped, "--at", "0:open:P1"},
         "--at '0:open:P1': the command '0:open:P1' comes before the lesson's start"},
        {{"--lesson", dir.path().string()}, "Is a directory"},
        {{"--lesson", "/dev/zero"}, "not a regular file"},
        {{"--lesson", pipe.string()}, "not a regular file"},
        {{"--lesson", shipped, "--solution", dir.path().string()}, "Is a directory"},
        {{"--lesson", shipped, "--solution", "/dev/zero"}, "not a regular file"},
        {{"--lesson", shipped, "--solution", cr_only}, cr_only + ":1: a carriage return"},
        {{"--solution", early}, "--solution needs --lesson"},
        {{"--lesson", example, "--steps", "10"}, "--steps does not go with --lesson"},
    };
    for (const Case& c : cases) {
        const auto result = run_sim(c.args);
        EXPECT_EQ(result.exit_status, kBadInput) << c.message;
        // A lesson that runs prints its title and events to standard output, so empty output shows
        // that the refusal came first.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
