#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that every quoted include of the sources names its file from the
# source root ("model/Command.h", not "Command.h"): a bare name still
# compiles when the header sits beside the file that includes it, so the
# build alone does not catch it. A quoted include must name a file of the
# sources, or one generated from FILE.in; the .moc files Qt generates
# beside each test are the only names taken as they are. Fails naming
# every include that does not.
#
# Arguments: SOURCE_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 SOURCE_DIR" >&2
    exit 2
fi
cd "$1"

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    mapfile -t files < <(git ls-files)
else
    mapfile -t files < <(find . -type d \( -name .git -o -exec test -e '{}/CMakeCache.txt' \; \) \
        -prune -o -type f -print | sed 's|^\./||' | sort)
fi
declare -A known=()
for f in "${files[@]}"; do
    known["$f"]=1
    case "$f" in *.in) known["${f%.in}"]=1 ;; esac
done

checked=0
bad=()
for f in "${files[@]}"; do
    case "$f" in *.cpp | *.h) ;; *) continue ;; esac
    checked=$((checked + 1))
    while IFS=: read -r line name; do
        case "$name" in *.moc) continue ;; esac
        if [ -z "${known[$name]+x}" ]; then
            bad+=("$f:$line: \"$name\"")
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" |
        sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done
if [ "$checked" -eq 0 ]; then
    echo "FAIL: no C++ files found in $1" >&2
    exit 1
fi
if [ "${#bad[@]}" -eq 0 ]; then
    echo "every quoted include of the $checked files names its file from the source root"
    exit 0
fi
echo "FAIL: ${#bad[@]} includes do not name a file from the source root:" >&2
printf '    %s\n' "${bad[@]}" >&2
exit 1
