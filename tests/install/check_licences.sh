#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks with `reuse lint` that every file of the sources states its
# copyright and licence and that every licence named has its text in
# LICENSES/. Exits 77, which the test suite counts as skipped, when reuse
# is not installed.
#
# Argument: SOURCE_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 SOURCE_DIR" >&2
    exit 2
fi
if ! command -v reuse > /dev/null; then
    echo "reuse is not installed: the licence headers were not checked"
    exit 77
fi
# Files git ignores, such as build folders inside the sources, are left out.
if ! report=$(reuse --root "$1" lint 2>&1); then
    echo "$report" >&2
    echo "FAIL: reuse lint is not clean" >&2
    exit 1
fi
echo "all checks passed"
