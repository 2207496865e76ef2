// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a whole file so that a reader never sees a part of it.
#pragma once

#include <string>
#include <string_view>

#include "Status.h"

// Replaces the content of the file `path` with `data`: the data goes to a
// temporary file in the same directory first, which is synced and then
// renamed over the file, so `path` holds either its old content or all of
// `data`, never a part. A symbolic link is followed: its target is replaced
// and the link stays. An existing file keeps its permission bits; a new one
// gets those of the process's umask. Anything that exists at `path` and is
// not a regular file (a device, a FIFO, a socket, a directory) is refused
// and left as it is. The message of a failure does not name the file.
Status replace_file(const std::string& path, std::string_view data);
