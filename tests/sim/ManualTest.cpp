// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The man page of morvika-sim against the usage text the built program
// prints for --help: each option the usage text names has an entry of its
// own in the man page, and the man page names no option the usage text
// lacks. An option added to one and not the other fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/ManualPage.h"
#include "tests/TestFiles.h"
#include "tests/sim/SimProcess.h"

namespace {

using manual::named_options;
using manual::option_entries;

TEST(SimManual, HasAnEntryForEachOptionOfTheUsageTextAndNoOther) {
    const simtest::SimResult help = simtest::run_sim({"--help"});
    ASSERT_EQ(help.exit_status, 0);
    const std::set<std::string> in_usage = named_options(help.out);
    ASSERT_TRUE(in_usage.contains("--help")) << help.out;

    const std::string page =
        manual::without_comments(manual::plain_minus(read_file(MORVIKA_SIM_MANUAL)));
    ASSERT_NE(page, "") << "cannot read " << MORVIKA_SIM_MANUAL;

    EXPECT_EQ(option_entries(page), in_usage)
        << "the man page's option entries differ from the options of --help";
    for (const std::string& option : named_options(page)) {
        EXPECT_TRUE(in_usage.contains(option))
            << "the man page names " << option << ", which --help does not";
    }
}

}  // namespace
