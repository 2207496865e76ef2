#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a fresh prefix with `cmake --install`, as a user
# on a system without Debian packages does, and checks that exactly the
# expected files land there and that each is what its own tools accept.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix="$work/prefix"
"$cmake_command" --install "$build_dir" --prefix "$prefix"

installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$(expected_files)" ]; then
    fail "installed files differ from the expected ones:
$(diff <(expected_files) <(echo "$installed") || true)"
fi
check_installed_files "$prefix"
finish
