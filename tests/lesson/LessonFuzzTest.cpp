// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lesson and solution files changed at random, read and, where they are
// taken, run: nothing crashes, hangs or grows without bound, and every
// refusal names the file and the line with the file's text escaped. The run
// is seeded; MORVIKA_FUZZ_SEED=<seed> in the environment replays one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "display/Graphics.h"
#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "runner/PlantRunner.h"
#include "tests/TestFiles.h"

namespace {

namespace fs = std::filesystem;

std::uint64_t fuzz_seed() {
    if (const char* text = std::getenv("MORVIKA_FUZZ_SEED")) {
        return std::strtoull(text, nullptr, 10);
    }
    return std::random_device()();
}

// Changes `text` in one of the ways a careless or hostile hand would: bytes
// flipped, TOML's marks put in, lines lost or repeated, a piece repeated
// many times over (deep nesting, long keys, long texts).
class Mutator {
  public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::string mutate(std::string text) {
        const int changes = pick(1, 4);
        for (int i = 0; i < changes; ++i) {
            change(text);
        }
        return text;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  private:
    // A place in `text`: anywhere, or where it matters most, just inside a
    // quoted text (a condition, a command) or at the start of a line (a key).
    std::size_t place(const std::string& text) {
        const std::size_t any =
            text.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, text.size())(random_);
        const int kind = pick(0, 2);
        if (kind == 0) {
            return any;
        }
        const std::string_view mark = kind == 1 ? "= \"" : "\n";
        const std::size_t found = text.find(mark, any);
        return found == std::string::npos ? any : found + mark.size();
    }

    void change(std::string& text) {
        static const std::string kMarks = "[]{}().=\"'#\n,:-+e0123456789 \t\\<>!&|";
        static const std::vector<std::string> kPieces = {"(",
                                                         "[",
                                                         "{",
                                                         "a.",
                                                         "x = ",
                                                         "\"\"\"",
                                                         "'''",
                                                         "[[event]]\n",
                                                         "[[check]]\n",
                                                         "[[alarm]]\n",
                                                         " and ",
                                                         " or ",
                                                         "\xe2\x80\xae",
                                                         "\x1b",
                                                         "\r",
                                                         "\xff",
                                                         "1e308",
                                                         "nan",
                                                         "inf",
                                                         "-0",
                                                         "99:59",
                                                         "open:V4",
                                                         "fail:F1:nobackflush",
                                                         "F1-DIRTY is raised",
                                                         "N4.tryck < ",
                                                         "when = \"",
                                                         "at = \"0:00\"\n",
                                                         "\\u0000",
                                                         "<img src=\"/dev/zero\">"};
        std::size_t at = place(text);
        switch (pick(0, 8)) {
            case 0:  // a byte flipped
                if (!text.empty()) {
                    at = std::min(at, text.size() - 1);
                    text[at] = static_cast<char>(text[at] ^ (1 << pick(0, 7)));
                }
                break;
            case 1:  // one of TOML's marks put in
                text.insert(
                    at, 1,
                    kMarks[static_cast<std::size_t>(pick(0, static_cast<int>(kMarks.size()) - 1))]);
                break;
            case 2:  // a piece put in
                text.insert(at, kPieces[static_cast<std::size_t>(
                                    pick(0, static_cast<int>(kPieces.size()) - 1))]);
                break;
            case 3:
            case 7:
            case 8: {  // a piece repeated, a few or many times: the likeliest to hurt
                // Openers, most of all, nest when repeated.
                static const std::vector<std::string> kOpeners = {
                    "(", "[", "{", "a.", "x = {", "(P1.speed > 0 and "};
                const std::vector<std::string>& from = pick(0, 1) == 0 ? kOpeners : kPieces;
                const std::string& piece =
                    from[static_cast<std::size_t>(pick(0, static_cast<int>(from.size()) - 1))];
                const int times = pick(0, 1) == 0 ? pick(2, 40) : pick(100, 20000);
                std::string many;
                for (int i = 0; i < times; ++i) {
                    many += piece;
                }
                text.insert(at, many);
                break;
            }
            case 4: {  // a line lost
                const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
                const std::size_t end = text.find('\n', at);
                const std::size_t from = start == std::string::npos ? 0 : start + 1;
                text.erase(from, end == std::string::npos ? std::string::npos : end - from + 1);
                break;
            }
            case 5: {  // a stretch of the file repeated
                const std::size_t length =
                    std::min<std::size_t>(text.size() - std::min(at, text.size()),
                                          static_cast<std::size_t>(pick(1, 200)));
                text.insert(at, text.substr(at, length));
                break;
            }
            default:  // cut short
                text.resize(at);
                break;
        }
    }

    std::mt19937_64 random_;
};

std::vector<fs::path> seed_lessons() {
    std::vector<fs::path> lessons;
    for (const auto& entry : fs::directory_iterator(MORVIKA_LESSONS)) {
        if (entry.path().extension() == ".toml") {
            lessons.push_back(entry.path());
        }
    }
    return lessons;
}

// A refusal names the file and a line, and holds none of the file's bytes
// that could act on a terminal.
void expect_sound_refusal(const Status& status, const std::string& path, const std::string& what) {
    const std::string& message = status.message();
    EXPECT_TRUE(message.starts_with(path + ":") || message.starts_with("cannot read the " + what))
        << message;
    for (const char c : message) {
        ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << message;
    }
    EXPECT_EQ(message.find("\xe2\x80\xae"), std::string::npos) << message;
    EXPECT_LT(message.size(), 2000u);
}

// Runs `lesson` with `commands` for at most a minute of plant time, with a
// backtrack on the way, as the window may.
void run_briefly(const lesson::Lesson& lesson, const std::vector<Command>& commands) {
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    lesson::LessonRun run(lesson, runner);
    // The solution passed the lesson's own check: the plant takes every
    // command of it.
    for (const Command& command : commands) {
        const Status scheduled = runner.schedule(command);
        EXPECT_TRUE(scheduled.ok()) << command_text(command) << ": " << scheduled.message();
    }
    const auto on_step = [&run](std::uint64_t step) { run.after_step(step); };
    runner.advance(PlantRunner::kBacktrackInterval + 20, PlantRunner::Labels::none, on_step);
    if (!runner.backtrack_points().empty()) {
        runner.backtrack_to(runner.backtrack_points().size() - 1);
    }
    runner.advance(100, PlantRunner::Labels::none, on_step);
    const lesson::LessonResult result = run.result();
    EXPECT_GE(result.score, 0.0);
    EXPECT_LE(result.score, 100.0);
}

TEST(LessonFuzz, ChangedFilesAreReadOrRefusedSoundly) {
    const std::uint64_t seed = fuzz_seed();
    std::printf("lesson fuzz seed %llu (MORVIKA_FUZZ_SEED=%llu replays it)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    Mutator mutator(seed);
    TempDir dir;
    std::vector<std::string> lessons;
    std::vector<std::string> solutions;
    for (const fs::path& lesson : seed_lessons()) {
        lessons.push_back(read_file(lesson));
        fs::path solution = lesson;
        solutions.push_back(read_file(solution.replace_extension(".solution")));
        fs::path snapshot = lesson;
        snapshot.replace_extension(".morvika");
        if (fs::exists(snapshot)) {
            fs::copy_file(snapshot, dir.path() / snapshot.filename());
        }
    }
    ASSERT_FALSE(lessons.empty());
    const std::string lesson_path = (dir.path() / "fuzz.toml").string();
    const std::string solution_path = (dir.path() / "fuzz.solution").string();
    int taken = 0;
    constexpr int kRounds = 3000;
    for (int round = 0; round < kRounds; ++round) {
        const std::size_t which = static_cast<std::size_t>(round) % lessons.size();
        // Every third round keeps the lesson whole and changes its solution.
        const bool whole_lesson = round % 3 == 2;
        const std::string lesson_text =
            whole_lesson ? lessons[which] : mutator.mutate(lessons[which]);
        std::ofstream(lesson_path, std::ios::binary | std::ios::trunc) << lesson_text;
        Result<lesson::Lesson> read = lesson::load_lesson(lesson_path);
        if (!read) {
            SCOPED_TRACE("round " + std::to_string(round));
            expect_sound_refusal(read.status(), lesson_path, "lesson");
            continue;
        }
        const std::string solution_text =
            whole_lesson ? mutator.mutate(solutions[which]) : solutions[which];
        std::ofstream(solution_path, std::ios::binary | std::ios::trunc) << solution_text;
        Result<std::vector<Command>> commands = lesson::load_solution(solution_path, &*read);
        if (!commands) {
            SCOPED_TRACE("round " + std::to_string(round));
            expect_sound_refusal(commands.status(), solution_path, "solution");
            continue;
        }
        ++taken;
        run_briefly(*read, *commands);
        if (HasFailure()) {
            FAIL() << "round " << round << " of seed " << seed;
        }
    }
    std::printf("%d of %d rounds read and ran\n", taken, kRounds);
    // The changes are small enough that many files are still taken and run.
    EXPECT_GT(taken, kRounds / 10);
}

}  // namespace
