// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plant time in lessons, through morvika-sim --lesson: "time" in a
// condition.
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

}  // namespace
