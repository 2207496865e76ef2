#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the built program as a user does, on a virtual X display: the plant
# window alone maps neither the instructor library nor Qt Charts, nor the
# Class tab's Qt WebSockets and libqrencode; F2 loads
# the library and opens the window titled "Morvika – instructor".
#
#   check_instructor_loads.sh PROGRAM [LIBRARY]
#
# With LIBRARY, the library F2 loads must be that file.
# Exits 77 (skipped) when xvfb-run or xdotool is not installed.
set -euo pipefail

if [ "${CHECK_INNER:-}" != 1 ]; then
    for tool in xvfb-run xdotool; do
        if ! command -v "$tool" > /dev/null; then
            echo "$tool is not installed: skipped"
            exit 77
        fi
    done
    program=$(readlink -f "$1")
    library=$(if [ $# -gt 1 ]; then readlink -f "$2"; fi)
    self=$(readlink -f "${BASH_SOURCE[0]}")
    work=$(mktemp -d "${TMPDIR:-/tmp}/morvika-instructor-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cd "$work"
    CHECK_INNER=1 PROGRAM="$program" LIBRARY="$library" exec xvfb-run -a -s "-screen 0 1600x1000x24" "$self"
fi

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The English texts whatever the machine's language, on the X display.
unset QT_QPA_PLATFORM
LANG=C LC_ALL=C LANGUAGE=en "$PROGRAM" &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT

mapped() {
    grep -c "$1" "/proc/$pid/maps" || true
}

plant=$(timeout 30 xdotool search --sync --onlyvisible --name '^Morvika$' | head -n 1) || true
if [ -z "$plant" ]; then
    fail "the plant window did not appear"
    exit 1
fi
for library in libmorvika_instructor libQt6Charts libQt6WebSockets libqrencode; do
    [ "$(mapped "$library")" = 0 ] || fail "$library is mapped before F2"
done

xdotool windowfocus --sync "$plant" || true
xdotool key F2
instructor=$(timeout 30 xdotool search --sync --onlyvisible --name 'instructor$' | head -n 1) || true
if [ -z "$instructor" ]; then
    fail "F2 opened no instructor window"
else
    title=$(xdotool getwindowname "$instructor")
    [ "$title" = "Morvika – instructor" ] || fail "the window F2 opened is titled '$title'"
fi
for library in libmorvika_instructor libQt6Charts libQt6WebSockets libqrencode; do
    [ "$(mapped "$library")" != 0 ] || fail "$library is not mapped after F2"
done
if [ -n "$LIBRARY" ]; then
    [ "$(mapped "$LIBRARY")" != 0 ] || fail "F2 did not load $LIBRARY"
fi
kill -0 "$pid" 2> /dev/null || fail "the program ended"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
