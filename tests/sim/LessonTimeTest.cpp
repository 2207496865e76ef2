// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plant time in lessons, through morvika-sim --lesson: "time" in a
// condition, the windows of band and action checks, commands timed "m:ss"
// in solutions and --at, and the event list of a lesson's run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TestFiles.h"
#include "tests/sim/SimProcess.h"

namespace {

using simtest::run_sim;

constexpr int kBadInput = 2;

// Writes a lesson `name` in `dir` of a title, `body` and a check that
// cannot fail, so that the body need give none; returns its path.
std::string write_lesson(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::filesystem::path path = dir.path() / name;
    std::ofstream(path) << "format = 1\ntitle = \"T\"\npass_mark = 50\n"
                        << body
                        << "\n[[check]]\nname = \"any\"\nweight = 1\nkind = \"end\"\n"
                           "condition = \"P1.speed >= 0\"\n";
    return path.string();
}

// "time" is the plant time in seconds, exact to the step, from the plant's
// start also in a lesson that starts from a snapshot; it ends a lesson as
// it sets off an event.
TEST(SimLessonTime, TimeInAConditionIsThePlantTime) {
    TempDir dir;
    std::filesystem::copy_file(MORVIKA_LESSONS "/filter-by-hand.morvika",
                               dir.path() / "start.morvika");
    struct Case {
        std::string start;  // a snapshot line, or none: a cold start
        std::string when;
        std::string expected;  // the message's line
    };
    const Case cases[] = {
        {"", "time >= 12.4", "  0:12.4  message: now\n"},
        {"", "time > 12.4", "  0:12.6  message: now\n"},
        {"", "time == 30", "  0:30  message: now\n"},
        {"", "VX1.flode > 100 or time >= 45", "  0:45  message: now\n"},
        {"", "time >= 10 and P1.speed < 0.5", "  0:10  message: now\n"},
        // The snapshot stands at 1:00: its start is plant time 60 s.
        {"snapshot = \"start.morvika\"\n", "time >= 0", "  1:00  message: now\n"},
        {"snapshot = \"start.morvika\"\n", "time < 60.2", "  1:00  message: now\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string lesson =
            write_lesson(dir, "time.toml",
                         c.start + "[[event]]\nwhen = \"" + c.when +
                             "\"\nmessage = \"now\"\n[end]\nwhen = \"time >= 70\"\n");
        const auto result = run_sim({"--lesson", lesson, "--at", "300:open:P1"});
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find("Lesson: T\n" + c.expected + "Ended at 1:10\n"),
                  std::string::npos)
            << result.out;
    }
    const std::string unknown = write_lesson(dir, "bad.toml", "[end]\nwhen = \"times > 3\"\n");
    const auto refused = run_sim({"--lesson", unknown});
    EXPECT_EQ(refused.exit_status, kBadInput);
    EXPECT_NE(refused.err.find("unknown value 'times'"), std::string::npos) << refused.err;
}

// A band check counts only the steps within its window, an action check
// only the commands given from its 'from' up to, not at, its 'until'. The
// pump is off until 0:05 in these runs, the cooling flow 0.
TEST(SimLessonTime, ChecksJudgeOnlyTheirWindow) {
    TempDir dir;
    struct Case {
        std::string window;  // the check's keys
        std::string start;   // when the solution starts the pump
        std::string band;    // the band check's line
        std::string action;  // the action check's line
    };
    const Case cases[] = {
        {"from = \"0:02\"\nuntil = \"0:04\"\n", "25", "2.0 s outside from 0:02 until 0:04: -2.0",
         "not done from 0:02 until 0:04: -10.0"},
        {"until = \"0:03.4\"\n", "15", "3.4 s outside until 0:03.4: -3.4", "done at 0:03: -0.0"},
        {"from = \"0:03\"\nuntil = \"0:06\"\n", "15", "3.0 s outside from 0:03 until 0:06: -3.0",
         "done at 0:03: -0.0"},
        {"from = \"0:03\"\nuntil = \"0:06\"\n", "29", "3.0 s outside from 0:03 until 0:06: -3.0",
         "done at 0:05.8: -0.0"},
        {"from = \"0:03\"\nuntil = \"0:06\"\n", "30", "3.0 s outside from 0:03 until 0:06: -3.0",
         "not done from 0:03 until 0:06: -10.0"},
        // Long after the flow is up: nothing outside, and the pump started
        // before the window is not seen.
        {"from = \"0:50\"\n", "25", "0.0 s outside from 0:50: -0.0", "not done from 0:50: -10.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window + " " + c.start);
        const std::string lesson = write_lesson(
            dir, "window.toml",
            "[[check]]\nname = \"band\"\nweight = 10\nkind = \"band\"\nvalue = \"VX1.flode\"\n"
            "min = 8\n" +
                c.window +
                "[[check]]\nname = \"act\"\nweight = 10\nkind = \"action\"\naction = "
                "\"open:P1\"\n" +
                c.window + "[end]\nat = \"1:00\"\n");
        const auto result = run_sim({"--lesson", lesson, "--at", c.start + ":open:P1"});
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find("Check: band (10.0): " + c.band + "\n"), std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find("Check: act (10.0): " + c.action + "\n"), std::string::npos)
            << result.out;
    }
}

// A window that holds no step is refused with its line and why, as are the
// keys on a check that has no window.
TEST(SimLessonTime, EmptyOrInvertedWindowsAreRefused) {
    TempDir dir;
    std::filesystem::copy_file(MORVIKA_LESSONS "/filter-by-hand.morvika",
                               dir.path() / "start.morvika");
    struct Case {
        std::string body;
        std::string message;
    };
    const std::string band =
        "[[check]]\nname = \"b\"\nweight = 1\nkind = \"band\"\nvalue = \"VX1.flode\"\nmin = 8\n";
    const std::string end = "[end]\nat = \"2:00\"\n";
    const Case cases[] = {
        {band + "from = \"0:30\"\nuntil = \"0:30\"\n" + end,
         ":11: the window of the check 'b' is empty: 'until' 0:30 must come after 'from' 0:30"},
        {band + "from = \"0:30\"\nuntil = \"0:20\"\n" + end,
         ":11: the window of the check 'b' is empty: 'until' 0:20 must come after 'from' 0:30"},
        {"snapshot = \"start.morvika\"\n" + band + "until = \"1:00\"\n" + end,
         ":11: the window of the check 'b' is empty: 'until' 1:00 must come after the "
         "lesson's start 1:00"},
        {band + "from = \"2:00\"\n" + end,
         ":4: the window of the check 'b' is empty: 'from' 2:00 is not before the lesson's "
         "end at 2:00"},
        {band + "from = \"0:3\"\n" + end, ":10: 'from' must be a plant time \"m:ss\""},
        {"[[check]]\nname = \"a\"\nweight = 1\nkind = \"action\"\naction = \"open:P1\"\n"
         "until = \"0:00\"\n" +
             end,
         ":9: the window of the check 'a' is empty: 'until' 0:00 must come after the lesson's "
         "start 0:00"},
        {"[[check]]\nname = \"e\"\nweight = 1\nkind = \"end\"\ncondition = \"P1.speed > 0\"\n"
         "from = \"0:10\"\n" +
             end,
         ":9: 'from' does not belong to the check 'e' of its kind"},
    };
    for (const Case& c : cases) {
        const std::string lesson = write_lesson(dir, "bad.toml", c.body);
        const auto result = run_sim({"--lesson", lesson});
        EXPECT_EQ(result.exit_status, kBadInput) << c.body;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(lesson + c.message), std::string::npos) << result.err;
    }
}

// A command's step may be written as the plant time: the README's example
// gives the same result whichever way its solution and --at write it; a
// time that is not one, and a lesson's own command with a time, are refused.
TEST(SimLessonTime, SolutionsAndAtTakePlantTimes) {
    TempDir dir;
    const std::string lesson = MORVIKA_EXAMPLE "/start-the-cooling.toml";
    const std::string steps = (dir.path() / "steps.solution").string();
    std::ofstream(steps) << "25:open:P1\n";
    const auto by_steps = run_sim({"--lesson", lesson, "--solution", steps});
    ASSERT_EQ(by_steps.exit_status, 0) << by_steps.err;
    const std::string timed = (dir.path() / "timed.solution").string();
    std::ofstream(timed) << "# the pump at 0:05\n0:05:open:P1\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--lesson", lesson, "--solution", timed},
          std::vector<std::string>{"--lesson", lesson, "--at", "0:05:open:P1"},
          std::vector<std::string>{"--lesson", lesson, "--at", "0:00:close:V3", "--at",
                                   "0:05.0:open:P1", "--at", "0:00:open:V3"}}) {
        const auto result = run_sim(args);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, by_steps.out);
    }
    const auto between = run_sim({"--lesson", lesson, "--at", "0:05.2:open:P1"});
    EXPECT_NE(between.out.find("done at 0:05.2: -0.0"), std::string::npos) << between.out;

    const std::string bad = (dir.path() / "bad.solution").string();
    std::ofstream(bad) << "25:open:P1\n0:60:close:P1\n";
    const std::string own = (dir.path() / "own.toml").string();
    std::ofstream(own) << "format = 1\ntitle = \"T\"\npass_mark = 50\n[[event]]\nat = \"0:05\"\n"
                          "commands = [\"0:10:open:P1\"]\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--lesson", lesson, "--solution", bad},
         bad + ":2: bad command '0:60:close:P1': bad time '0:60', expected m:ss or m:ss.s"},
        {{"--lesson", lesson, "--at", "0:5:open:P1"},
         "bad command '0:5:open:P1' for --at: bad time '0:5'"},
        {{"--lesson", lesson, "--at", "0:05.1:open:P1"},
         "bad command '0:05.1:open:P1' for --at: bad time '0:05.1'"},
        {{"--lesson", lesson, "--at", "0:05:P1"}, "bad command '0:05:P1' for --at: expected"},
        {{"--lesson", own},
         own + ":6: bad command '0:10:open:P1' in 'commands': give it without a time"},
    };
    for (const Case& c : cases) {
        const auto result = run_sim(c.args);
        EXPECT_EQ(result.exit_status, kBadInput) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// --events goes with --lesson and writes the event list of the plain run
// the lesson amounts to: the same start, the lesson's malfunction at its
// start and the solution's commands give the same file, byte for byte; the
// lesson's own alarms and the trainee's acknowledgement are in it.
TEST(SimLessonTime, EventListOfALessonIsThatOfItsPlainRun) {
    TempDir dir;
    const std::string lessons = MORVIKA_LESSONS;
    const std::string in_lesson = (dir.path() / "lesson.csv").string();
    const auto lesson = run_sim({"--lesson", lessons + "/filter-by-hand.toml", "--solution",
                                 lessons + "/filter-by-hand.solution", "--events", in_lesson});
    ASSERT_EQ(lesson.exit_status, 0) << lesson.err;
    // The lesson starts at 1:00 (step 300) and ends at 4:00 (step 1200).
    const std::string plain = (dir.path() / "plain.csv").string();
    std::vector<std::string> args = {"--load",   lessons + "/filter-by-hand.morvika",
                                     "--alarms", "default",
                                     "--steps",  "900",
                                     "--every",  "900",
                                     "--at",     "300:fail:F1:nobackflush",
                                     "--events", plain};
    for (const std::string& line :
         simtest::split(read_file(lessons + "/filter-by-hand.solution"), "\n")) {
        if (!line.empty() && line[0] != '#') {
            args.insert(args.end(), {"--at", line});
        }
    }
    const auto run = run_sim(args);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string events = read_file(in_lesson);
    EXPECT_EQ(events, read_file(plain));
    EXPECT_TRUE(
        events.starts_with("step,kind,target,text\n"
                           "300,malfunction,F1,Malfunction: F1 nobackflush\n"))
        << events;
    EXPECT_NE(events.find(",alarm-raised,F1-DIRTY,"), std::string::npos) << events;

    const std::string tripped = (dir.path() / "trip.csv").string();
    const auto trip = run_sim({"--lesson", lessons + "/pump-trip.toml", "--solution",
                               lessons + "/pump-trip.solution", "--events", tripped});
    EXPECT_EQ(trip.exit_status, 0) << trip.err;
    for (const char* line :
         {"\n773,malfunction,P1,Malfunction: P1 trip\n", "\n840,alarm-acknowledged,P1-NOFLOW,",
          "\n860,command,P1,P1 started\n"}) {
        EXPECT_NE(read_file(tripped).find(line), std::string::npos) << line;
    }
}

}  // namespace
