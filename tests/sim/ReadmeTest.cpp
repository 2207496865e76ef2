// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The README's commands of the headless simulator, run as written: every
// command of its shell examples and every `morvika-sim ...` it quotes in
// its text, in the order the README gives them, in one folder, so that a
// file one example writes is there for the next. What the README says of
// their results is checked against the files they write.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestFiles.h"

namespace {

// The commands in the README, in order: the lines of its ```sh blocks that
// run build/sim/morvika-sim (with their continuation lines), and the
// morvika-sim commands quoted in `backticks` in its text.
std::vector<std::string> readme_commands(const std::string& readme) {
    std::vector<std::string> commands;
    std::istringstream lines(readme);
    std::string line;
    bool in_shell = false;
    bool in_other = false;
    std::string pending;
    std::string text;  // the prose since the last block, for quoted commands
    const std::regex quoted(R"(`(morvika-sim [^`]+)`)");
    const auto take_quoted = [&] {
        // A quoted command may break across lines of the prose.
        const std::string joined = std::regex_replace(text, std::regex(R"(\s*\n\s*)"), " ");
        for (std::sregex_iterator m(joined.begin(), joined.end(), quoted), end; m != end; ++m) {
            const std::string command = (*m)[1].str();
            // Only whole commands, whose options have their values: not a
            // mention such as `morvika-sim --lesson`, nor a grammar naming its
            // arguments in capitals.
            if (std::regex_match(command, std::regex(R"(morvika-sim( --[a-z]+ [^-A-Z ]\S*)+)"))) {
                commands.push_back(command);
            }
        }
        text.clear();
    };
    while (std::getline(lines, line)) {
        if (line.rfind("```", 0) == 0) {
            if (in_shell || in_other) {
                in_shell = in_other = false;
            } else {
                take_quoted();
                in_shell = line == "```sh";
                in_other = !in_shell;
            }
            continue;
        }
        if (in_other) {
            continue;
        }
        if (!in_shell) {
            text += line + "\n";
            continue;
        }
        if (!pending.empty() || line.rfind("build/sim/morvika-sim ", 0) == 0) {
            const bool continues = !line.empty() && line.back() == '\\';
            pending += continues ? line.substr(0, line.size() - 1) : line;
            if (!continues) {
                commands.push_back(pending);
                pending.clear();
            }
        }
    }
    take_quoted();
    return commands;
}

std::string value_of(const std::string& snapshot, const std::string& field) {
    const std::size_t at = snapshot.find("\n" + field + " ");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + field.size() + 2;
    return snapshot.substr(start, snapshot.find('\n', start) - start);
}

TEST(Readme, SimulatorCommandsWorkAsWritten) {
    const std::string readme = read_file(MORVIKA_README);
    const std::vector<std::string> commands = readme_commands(readme);
    // The examples the README gives today; a new one is run too.
    ASSERT_GE(commands.size(), 6u);

    TempDir dir;
    const std::filesystem::path bin = dir.path() / "build" / "sim";
    std::filesystem::create_directories(bin);
    std::filesystem::create_symlink(MORVIKA_SIM_PATH, bin / "morvika-sim");
    // The lesson example's files are where the README has the reader save them.
    for (const char* file : {"start-the-cooling.toml", "start-the-cooling.solution"}) {
        std::filesystem::copy_file(std::filesystem::path(MORVIKA_EXAMPLE) / file,
                                   dir.path() / file);
    }
    std::string continued;  // what the quoted --load command printed
    std::string solved;     // what the lesson with its solution printed
    std::string timed;      // what the lesson with --at and --events printed
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string& command = commands[i];
        SCOPED_TRACE(command);
        const std::string out = "out-" + std::to_string(i);
        const std::string shell = "cd '" + dir.path().string() + "' && PATH='" + bin.string() +
                                  ":'\"$PATH\" && { " + command + " ; } > " + out + " 2> err";
        EXPECT_EQ(std::system(shell.c_str()), 0) << read_file(dir.path() / "err");
        if (command.find("--load before-backflush.morvika") != std::string::npos) {
            continued = read_file(dir.path() / out);
        }
        if (command.find("--solution start-the-cooling.solution") != std::string::npos) {
            solved = read_file(dir.path() / out);
        }
        if (command.find("--events lesson-events.csv") != std::string::npos) {
            timed = read_file(dir.path() / out);
        }
    }

    // "events.csv then lists every event": the pump's start and the two
    // malfunctions (the filter does not backflush).
    const std::string events = read_file(dir.path() / "events.csv");
    for (const char* kind : {"\n0,command,P1,", "\n0,malfunction,F1,",
                             "\n600,malfunction,P1,Malfunction: P1 worn 0.6\n"}) {
        EXPECT_NE(events.find(kind), std::string::npos) << kind << "\n" << events;
    }
    // The alarms' changes, the acknowledgement at step 600 among them.
    const std::string alarms = read_file(dir.path() / "alarms.csv");
    EXPECT_NE(
        alarms.find(",alarm-raised,F1-DIRTY,Alarm F1-DIRTY raised: F1 dirty: backflush due\n"),
        std::string::npos)
        << alarms;
    EXPECT_NE(alarms.find("600,alarm-acknowledged,"), std::string::npos) << alarms;

    // The snapshot begins as the README shows it, and stands at 2:28 with
    // the filter at 0.22.
    const std::string snapshot = read_file(dir.path() / "before-backflush.morvika");
    const std::size_t shown = readme.find("```\nmorvika-snapshot 1\n");
    ASSERT_NE(shown, std::string::npos);
    const std::size_t begin = shown + 4;
    const std::string head = readme.substr(begin, readme.find("...\n", begin) - begin);
    EXPECT_EQ(snapshot.substr(0, head.size()), head);
    EXPECT_EQ(value_of(snapshot, "step"), "740");
    EXPECT_EQ(std::lround(std::stod(value_of(snapshot, "F1.vpos")) * 100), 22);
    EXPECT_NE(readme.find("plant stands at 2:28"), std::string::npos);
    EXPECT_NE(readme.find("the filter at 0.22"), std::string::npos);
    // Loaded again, it "goes on from step 740": 600 steps more.
    EXPECT_NE(continued.find("\n740,"), std::string::npos);
    EXPECT_NE(continued.find("\n1340,"), std::string::npos);

    // The lesson with the pump started by --at 0:05 "scores the same", and
    // its event list has the start at step 25, as the README quotes it.
    ASSERT_FALSE(solved.empty());
    EXPECT_EQ(timed, solved);
    EXPECT_NE(solved.find("\nScore: 100.0 %"), std::string::npos) << solved;
    EXPECT_NE(read_file(dir.path() / "lesson-events.csv").find("\n25,command,P1,P1 started\n"),
              std::string::npos);
    EXPECT_NE(readme.find("`25,command,P1,P1 started`"), std::string::npos);

    // The log of the simulator: Windows-1252 lines ending in CR LF.
    const std::string log = read_file(dir.path() / "sim.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

}  // namespace
