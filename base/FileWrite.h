// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a whole file so that a reader never sees a part of it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/Status.h"

// Replaces the content of the file `path` with `data`: the data goes to a
// temporary file in the same directory first, which is synced and then
// renamed over the file, so `path` holds either its old content or all of
// `data`, never a part. A symbolic link is followed: its target is replaced
// and the link stays. An existing file keeps its permission bits; a new one
// gets those of the process's umask. Anything that exists at `path` and is
// not a regular file (a device, a FIFO, a socket, a directory) is refused
// and left as it is. The message of a failure does not name the file.
// Failures are typed: the system's (kSystemProblem) or
// kNotRegularNotReplaced.
Status replace_file(const std::string& path, std::string_view data);

// A file's path and the whole content it is to have.
struct FileContent {
    std::string path;
    std::string data;
};

// Replaces several files, all or none, each as replace_file() does: every
// content goes to its temporary file and is synced first; a failure there
// (a target that is a directory or not a regular file, a directory that is
// missing or cannot be written, a full disk) removes every temporary and
// leaves every file as it was. Only then are the temporaries renamed over
// their files, one after another, in the order given; a rename fails only
// if something else changes the directory meanwhile, and then the files
// before it stay replaced and the message says so. The failure's message
// names the file: "cannot write 'PATH': reason" (kCannotWrite; told in words
// only when files were replaced already). The paths should name different
// files.
Status replace_files(std::span<const FileContent> files);

// "not a regular file (a device, pipe or socket); not replaced"
extern const ProblemCode kNotRegularNotReplaced;
// "cannot write %1: %2": the quoted path, the reason
extern const ProblemCode kCannotWrite;
// The codes of replace_file()'s and replace_files()' own failures, context
// "FileProblem".
std::span<const ProblemCode* const> write_problem_codes();
