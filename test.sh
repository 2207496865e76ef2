#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Morvika and runs the whole test suite twice: once as built for
# use, with the benchmarks and the tests of the installed files and the
# Debian package, and once under AddressSanitizer and
# UndefinedBehaviorSanitizer, where packaging would test nothing new.
set -euo pipefail
MORVIKA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$MORVIKA_ROOT/scripts/setup.sh"

morvika_ensure_packages $MORVIKA_BUILD_PACKAGES $MORVIKA_TEST_PACKAGES

# Warnings fail both builds, here as in CI, which runs this script.
echo "== Build and test"
morvika_build "$MORVIKA_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVIKA_WERROR=ON \
    -DMORVIKA_TESTS=ON -DMORVIKA_BENCH=ON -DMORVIKA_PACKAGE_TESTS=ON
(cd "$MORVIKA_ROOT/build" && ctest --output-on-failure --timeout 300 -j 2)

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
morvika_build "$MORVIKA_ROOT/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DMORVIKA_WERROR=ON \
    -DMORVIKA_SANITIZE=ON -DMORVIKA_TESTS=ON -DMORVIKA_BENCH=OFF -DMORVIKA_PACKAGE_TESTS=OFF
cd "$MORVIKA_ROOT/build-sanitize"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="print_stacktrace=1" \
    ctest --output-on-failure --timeout 600 -j 2
