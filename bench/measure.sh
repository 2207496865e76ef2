#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Measures a Morvika program from outside, as a user runs it: its resident
# memory once the start has settled and the CPU it takes over a while.
#
#   bench/measure.sh PROGRAM [idle|x1|x50] [SECONDS]
#
# PROGRAM runs under xvfb-run (package xvfb) in a temporary directory.
# idle: nothing is pressed (for the bare window, bench/BareWindow.cpp).
# x1: a press on the pump P1 and "Starta", so that values move.
# x50: as x1, then F2 opens the instructor window (its trends show N3.tryck,
# P1.flode and F1.vpos) and F8 is pressed four times, from x1 to x50.
# Keys and presses go through xdotool. Prints VmRSS in kB 5 s after the
# start and at the end, and the CPU as a percentage of one core (utime +
# stime from /proc/PID/stat) over SECONDS (60 by default).
set -eu
if [ "${MEASURE_INNER:-}" = 1 ]; then
    "$PROGRAM" &
    pid=$!
    sleep 3
    if [ "$MODE" != idle ]; then
        win=$(xdotool search --sync --onlyvisible --name '^Morvika$' | head -n 1)
        xdotool windowfocus "$win" || true
        # The pump P1 at (465, 450) of the client area; its menu's first item.
        xdotool mousemove --window "$win" 465 450 click 1
        sleep 0.5
        xdotool key Down Return
        sleep 0.5
        if [ "$MODE" = x50 ]; then
            xdotool key F2
            sleep 1
            xdotool key F8 F8 F8 F8
        fi
    fi
    sleep 1
    rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
    clk=$(getconf CLK_TCK)
    t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
    w0=$(date +%s.%N)
    sleep "$SECONDS_MEASURED"
    t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
    w1=$(date +%s.%N)
    rss_end=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
    cpu=$(echo "($t1 - $t0) / $clk / ($w1 - $w0) * 100" | bc -l)
    printf 'VmRSS_kB_start=%s VmRSS_kB_end=%s cpu_percent=%.3f\n' "$rss" "$rss_end" "$cpu"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    exit 0
fi
PROGRAM=$(readlink -f "$1")
MODE=${2:-x1}
SECONDS_MEASURED=${3:-60}
export PROGRAM MODE SECONDS_MEASURED
self=$(readlink -f "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
MEASURE_INNER=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$self"
