// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The man page of morvika-class against the usage text the built program
// prints for --help: each option the usage text names has an entry of its
// own in the man page, and the man page names no option the usage text
// lacks, but where it quotes morvika-sim. An option added to one and not the
// other fails here.
#include <gtest/gtest.h>

#include <QProcess>
#include <set>
#include <string>

#include "tests/ManualPage.h"
#include "tests/TestFiles.h"

namespace {

TEST(ClassManual, HasAnEntryForEachOptionOfTheUsageTextAndNoOther) {
    QProcess help;
    help.start(QStringLiteral(MORVIKA_CLASS_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    ASSERT_EQ(help.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(help.exitCode(), 0);
    const std::set<std::string> in_usage =
        manual::named_options(help.readAllStandardOutput().toStdString());
    ASSERT_TRUE(in_usage.contains("--help"));
    ASSERT_TRUE(in_usage.contains("--listen"));

    const std::string page =
        manual::without_comments(manual::plain_minus(read_file(MORVIKA_CLASS_MANUAL)));
    ASSERT_NE(page, "") << "cannot read " << MORVIKA_CLASS_MANUAL;

    EXPECT_EQ(manual::option_entries(page), in_usage)
        << "the man page's option entries differ from the options of --help";
    // The page tells how morvika-sim replays the results, with its options.
    for (const std::string& option :
         manual::named_options(manual::without_program(page, "morvika-sim"))) {
        EXPECT_TRUE(in_usage.contains(option))
            << "the man page names " << option << ", which --help does not";
    }
}

}  // namespace
