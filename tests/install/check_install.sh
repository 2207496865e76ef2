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

# The installed program loads the installed instructor library at F2 (not
# the one in the build tree).
status=0
"$source_dir/tests/ui/check_instructor_loads.sh" "$prefix/bin/morvika" \
    "$prefix/$libdir/morvika/modules/libmorvika_instructor.so" || status=$?
case $status in
0) ;;
77) echo "xvfb-run or xdotool is not installed: F2 in the installed program was not tried" ;;
*) fail "F2 in the installed program did not open the instructor window from $libdir/morvika/modules" ;;
esac
finish
