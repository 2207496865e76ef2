// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Several files replaced all or none: a file that cannot be written leaves
// every other one as it was and no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/FileWrite.h"
#include "tests/TestFiles.h"

namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The names in `dir` and its subdirectories, relative to it, sorted.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        names.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFiles, ReplacesEveryFileKeepingTheBitsOfThoseThatExist) {
    TempDir dir;
    write_text(dir.path() / "a.toml", "old a");
    ASSERT_EQ(::chmod((dir.path() / "a.toml").c_str(), 0640), 0);
    const std::vector<FileContent> files = {{(dir.path() / "a.toml").string(), "new a"},
                                            {(dir.path() / "a.solution").string(), "new b"},
                                            {(dir.path() / "a.morvika").string(), ""}};
    const Status written = replace_files(files);
    ASSERT_TRUE(written.ok()) << written.message();
    for (const FileContent& file : files) {
        EXPECT_EQ(read_file(file.path), file.data) << file.path;
    }
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "a.toml").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"a.morvika", "a.solution", "a.toml"}));
}

struct FailureCase {
    const char* name;
    // Makes the second file's path in `dir` one that cannot be written.
    std::function<fs::path(const fs::path& dir)> unwritable;
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplaceFilesFailure : public testing::TestWithParam<FailureCase> {};

// The first and the last file exist and the one between them cannot be
// written: the first's temporary is already written when that fails.
TEST_P(ReplaceFilesFailure, ChangesNoFileAndLeavesNoTemporary) {
    const FailureCase& c = GetParam();
    TempDir dir;
    write_text(dir.path() / "run.toml", "old lesson");
    write_text(dir.path() / "run.morvika", "old snapshot");
    const fs::path bad = c.unwritable(dir.path());
    const std::vector<std::string> before = names_in(dir.path());
    const std::vector<FileContent> files = {
        {(dir.path() / "run.toml").string(), "new lesson"},
        {bad.string(), "new solution"},
        {(dir.path() / "run.morvika").string(), "new snapshot"}};
    const Status written = replace_files(files);
    // Back to writable, so that the check and the clean-up can look inside.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.is_directory()) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        }
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.message(), "cannot write '" + bad.string() + "': " + c.reason);
    EXPECT_EQ(read_file(dir.path() / "run.toml"), "old lesson");
    EXPECT_EQ(read_file(dir.path() / "run.morvika"), "old snapshot");
    EXPECT_EQ(names_in(dir.path()), before);
}

// The ways a file cannot be written. Permissions stop no one running as
// root, so for root the read-only directory is no such way and is left out.
std::vector<FailureCase> failure_cases() {
    std::vector<FailureCase> cases = {
        FailureCase{"a_directory",
                    [](const fs::path& dir) {
                        fs::create_directory(dir / "run.solution");
                        return dir / "run.solution";
                    },
                    "Is a directory"},
        FailureCase{"in_a_missing_directory",
                    [](const fs::path& dir) { return dir / "missing" / "run.solution"; },
                    "No such file or directory"},
        FailureCase{"a_named_pipe",
                    [](const fs::path& dir) {
                        EXPECT_EQ(::mkfifo((dir / "run.solution").c_str(), 0600), 0);
                        return dir / "run.solution";
                    },
                    "not a regular file (a device, pipe or socket); not replaced"}};
    if (::geteuid() != 0) {
        cases.push_back(FailureCase{"in_a_read_only_directory",
                                    [](const fs::path& dir) {
                                        fs::create_directory(dir / "locked");
                                        fs::permissions(dir / "locked", fs::perms::owner_read |
                                                                            fs::perms::owner_exec);
                                        return dir / "locked" / "run.solution";
                                    },
                                    "Permission denied"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, ReplaceFilesFailure, testing::ValuesIn(failure_cases()),
                         [](const testing::TestParamInfo<FailureCase>& param_info) {
                             return param_info.param.name;
                         });

}  // namespace
