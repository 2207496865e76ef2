// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The snapshot reader against seeded mutations of a valid file: each text is
// refused, or the state it gives runs on with every value finite.
//
// The seed is printed; MORVIKA_FUZZ_SEED=<number> replays a run, and
// MORVIKA_FUZZ_COUNT=<number> changes how many texts are tried.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "model/Kretslopp.h"
#include "model/Snapshot.h"
#include "model/Steg.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 20240612;
constexpr std::uint64_t kDefaultCount = 5000;
constexpr int kStepsRun = 500;

std::uint64_t from_environment(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

// Values at and beyond the edges of the ranges, and texts that are no
// numbers at all.
const std::vector<std::string> kExtremes = {
    "0",
    "-0",
    "1",
    "2",
    "1000",
    "-1000",
    "1000.0000001",
    "8000",
    "8000.00001",
    "0.0001",
    "9.9e-5",
    "1e308",
    "-1e308",
    "1.7976931348623157e308",
    "4.9e-324",
    "1e-320",
    "nan",
    "inf",
    "-inf",
    "0x10",
    "1e",
    "",
    " ",
    "+1",
    "1,5",
    "157788000000",
    "157788000001",
    "18446744073709551615",
    "18446744073709551616",
    "-1",
    "999.999999999",
    "0.5",
    "1e3",
};

// Numbers at the edges of the ranges and far beyond them, each a number.
const std::vector<std::string> kLargeNumbers = {
    "0", "1000", "-1000", "8000", "0.0001", "1e308", "-1e308", "1.7976931348623157e308", "1e154",
};

// One valid text: the plant started with its pump, run 900 steps, so that
// every kind of value is in it.
std::string valid_text() {
    NullGraphics canvas;
    Kretslopp k(canvas);
    k.p1->open();
    for (int step = 0; step < 900; ++step) {
        dynamiksteg(k.first, steglangd(kTickIntervalMs));
    }
    return snapshot::to_text(snapshot::capture(k, 900));
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// One mutation of `text`, chosen by `rng`.
std::string mutate(std::string text, std::mt19937_64& rng) {
    const auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    if (text.empty()) {
        return "\n";
    }
    switch (pick(10)) {
        case 0:  // cut short
            return text.substr(0, pick(text.size()));
        case 1: {  // a bit flipped
            text[pick(text.size())] ^= static_cast<char>(1 << pick(8));
            return text;
        }
        case 2: {  // a byte replaced by any byte
            text[pick(text.size())] = static_cast<char>(pick(256));
            return text;
        }
        case 3:
        case 4: {  // a value replaced by an extreme one
            std::vector<std::string> lines = lines_of(text);
            std::string& line = lines[pick(lines.size())];
            const std::size_t blank = line.find(' ');
            line = (blank == std::string::npos ? line : line.substr(0, blank)) + " " +
                   kExtremes[pick(kExtremes.size())];
            return joined(lines);
        }
        case 5: {  // a value scaled, within the ranges or out of them
            std::vector<std::string> lines = lines_of(text);
            std::string& line = lines[pick(lines.size())];
            const std::size_t blank = line.find(' ');
            if (blank != std::string::npos) {
                const double value = std::strtod(line.c_str() + blank + 1, nullptr);
                const double factor = std::ldexp(1.0, static_cast<int>(pick(41)) - 20);
                char number[40];
                std::snprintf(number, sizeof number, "%.17g",
                              (pick(2) == 0 ? -1.0 : 1.0) * (value == 0.0 ? 1.0 : value) * factor);
                line = line.substr(0, blank + 1) + number;
            }
            return joined(lines);
        }
        case 6: {  // a line dropped, doubled or two lines swapped
            std::vector<std::string> lines = lines_of(text);
            const std::size_t a = pick(lines.size());
            const std::size_t b = pick(lines.size());
            switch (pick(3)) {
                case 0:
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(a));
                    break;
                case 1:
                    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(a), lines[b]);
                    break;
                default:
                    std::swap(lines[a], lines[b]);
            }
            return joined(lines);
        }
        case 8:
        case 9: {  // several fields of one component set to extremes at once
            std::vector<std::string> lines = lines_of(text);
            const std::string& chosen = lines[pick(lines.size())];
            const std::string component = chosen.substr(0, chosen.find('.') + 1);
            if (component.empty()) {
                return text;
            }
            for (std::string& line : lines) {
                const std::size_t blank = line.find(' ');
                if (line.starts_with(component) && blank != std::string::npos && pick(3) != 0) {
                    line = line.substr(0, blank) + " " + kLargeNumbers[pick(kLargeNumbers.size())];
                }
            }
            return joined(lines);
        }
        default: {  // a comment, a blank line or a CR put in
            static const std::vector<std::string> kInserts = {
                "# note", "  # indented", "", "\t", "\r", "x", "step"};
            std::vector<std::string> lines = lines_of(text);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size() + 1)),
                         kInserts[pick(kInserts.size())]);
            return joined(lines);
        }
    }
}

TEST(SnapshotFuzz, MutatedFilesAreRefusedOrRunOnFinite) {
    const std::uint64_t seed = from_environment("MORVIKA_FUZZ_SEED", kDefaultSeed);
    const std::uint64_t count = from_environment("MORVIKA_FUZZ_COUNT", kDefaultCount);
    std::cout << "snapshot fuzz: seed " << seed << ", " << count
              << " texts (replay with MORVIKA_FUZZ_SEED=" << seed << ")\n";
    RecordProperty("seed", std::to_string(seed));
    std::mt19937_64 rng(seed);
    const std::string valid = valid_text();
    NullGraphics canvas;

    std::uint64_t accepted = 0;
    for (std::uint64_t n = 0; n < count; ++n) {
        std::string text = valid;
        // Mostly one change, sometimes several fields at once.
        const int changes = 1 + static_cast<int>(rng() % 4 == 0 ? rng() % 6 : 0);
        for (int c = 0; c < changes; ++c) {
            text = mutate(std::move(text), rng);
        }
        const auto parsed = snapshot::from_text(text);
        if (!parsed.ok()) {
            ASSERT_FALSE(parsed.status().message().empty()) << "text " << n << " of seed " << seed;
            continue;
        }
        ++accepted;
        Kretslopp k(canvas);
        snapshot::restore(k, *parsed);
        for (int step = 0; step < kStepsRun; ++step) {
            dynamiksteg(k.first, steglangd(kTickIntervalMs));
            for (const double value : snapshot::capture(k, 0).values) {
                ASSERT_TRUE(std::isfinite(value))
                    << "text " << n << " of seed " << seed << ", after step " << step + 1 << ":\n"
                    << text;
            }
        }
    }
    std::cout << "snapshot fuzz: " << accepted << " accepted and run " << kStepsRun << " steps, "
              << count - accepted << " refused\n";
    // Both ways are taken, or the mutations test nothing.
    EXPECT_GT(accepted, count / 10);
    EXPECT_GT(count - accepted, count / 10);
}

}  // namespace
