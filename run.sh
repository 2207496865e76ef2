#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Morvika if needed and opens its window. The event log morvika.log
# is written to the directory this is run from.
set -euo pipefail
MORVIKA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$MORVIKA_ROOT/scripts/setup.sh"

morvika_ensure_packages $MORVIKA_BUILD_PACKAGES
MORVIKA_TARGETS="morvika morvika-sim morvika-class" morvika_build "$MORVIKA_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Morvika is built but no graphical display was found (DISPLAY is not set)."
    echo "Start it from a desktop session, or under a virtual one: xvfb-run $0"
    exit 1
fi
echo "Starting Morvika; its event log is $(pwd)/morvika.log"
exec "$MORVIKA_ROOT/build/ui/morvika"
