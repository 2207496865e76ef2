#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that every C++ source and header of the sources is formatted as
# the repository's .clang-format says: runs `clang-format --dry-run
# --Werror` on the files git tracks (in sources that are not a git work
# tree, on the .cpp and .h files outside .git and build folders) and fails,
# naming every file that is not formatted. Exits 77, which the test suite
# counts as skipped, when clang-format is not installed.
#
# Arguments: SOURCE_DIR [CLANG_FORMAT]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 SOURCE_DIR [CLANG_FORMAT]" >&2
    exit 2
fi
clang_format="${2:-clang-format}"
if ! command -v "$clang_format" > /dev/null; then
    echo "clang-format is not installed: the formatting was not checked"
    exit 77
fi
cd "$1"

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    # A build folder is one that holds a CMakeCache.txt; its generated
    # sources are not checked.
    mapfile -t files < <(find . -type d \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) \
        -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
if [ "${#files[@]}" -eq 0 ]; then
    echo "FAIL: no C++ files found in $1" >&2
    exit 1
fi

# One clang-format for all the files: it reports every place that differs,
# as FILE:LINE:COLUMN: error: ..., and goes on to the next file.
if report=$("$clang_format" --dry-run --Werror "${files[@]}" 2>&1); then
    echo "all ${#files[@]} files are formatted ($("$clang_format" --version))"
    exit 0
fi
mapfile -t unformatted < <(echo "$report" |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "${#unformatted[@]}" -eq 0 ]; then
    # Not a difference of format: clang-format itself failed.
    echo "$report" >&2
    echo "FAIL: clang-format failed" >&2
    exit 1
fi
echo "FAIL: ${#unformatted[@]} of ${#files[@]} files are not formatted:" >&2
printf '    %s\n' "${unformatted[@]}" >&2
echo "Format them with: clang-format -i ${unformatted[*]}" >&2
exit 1
