// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The man page of morvika-sim against the usage text the built program
// prints for --help: each option the usage text names has an entry of its
// own in the man page, and the man page names no option the usage text
// lacks. An option added to one and not the other fails here.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/TestFiles.h"
#include "tests/sim/SimProcess.h"

namespace {

// Every long option ("--name") named anywhere in `text`.
std::set<std::string> named_options(const std::string& text) {
    static const std::regex kOption("--[a-z][a-z-]*");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

// The roff source with its escaped minus signs ("\-") written plainly.
std::string plain_minus(const std::string& roff) {
    return std::regex_replace(roff, std::regex(R"(\\-)"), "-");
}

// The options that have an entry of their own in the man page: a tagged
// paragraph (.TP) whose tag line starts with the option in bold, as in
// ".B --help" or ".BI --steps \" N\"".
std::set<std::string> option_entries(const std::string& roff) {
    static const std::regex kTag(R"(^\.(B|BI|BR)\s+(--[a-z][a-z-]*)\b.*)");
    std::set<std::string> entries;
    std::istringstream lines(roff);
    std::string line;
    bool tag_line = false;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (tag_line && std::regex_match(line, match, kTag)) {
            entries.insert(match[2].str());
        }
        tag_line = line == ".TP";
    }
    return entries;
}

TEST(SimManual, HasAnEntryForEachOptionOfTheUsageTextAndNoOther) {
    const simtest::SimResult help = simtest::run_sim({"--help"});
    ASSERT_EQ(help.exit_status, 0);
    const std::set<std::string> in_usage = named_options(help.out);
    ASSERT_TRUE(in_usage.contains("--help")) << help.out;

    const std::string manual = plain_minus(read_file(MORVIKA_SIM_MANUAL));
    ASSERT_NE(manual, "") << "cannot read " << MORVIKA_SIM_MANUAL;

    EXPECT_EQ(option_entries(manual), in_usage)
        << "the man page's option entries differ from the options of --help";
    for (const std::string& option : named_options(manual)) {
        EXPECT_TRUE(in_usage.contains(option))
            << "the man page names " << option << ", which --help does not";
    }
}

}  // namespace
