# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by run.sh and test.sh: installs what is missing and builds.
# Sourced, not run; expects MORVIKA_ROOT to be set.

# Building the programs needs the compiler, CMake, Qt (Widgets and Charts;
# WebSockets for the class server), libqrencode for the Class tab's QR code
# and Qt's Linguist tools for the
# translations; Qt's own catalogues
# (qt6-translations-l10n) translate its standard buttons and dialogs at run
# time: all that run.sh installs.
MORVIKA_BUILD_PACKAGES="build-essential cmake pkgconf qt6-base-dev qt6-charts-dev qt6-websockets-dev \
libtomlplusplus-dev libqrencode-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n"
# test.sh adds these: the tests and benchmarks need GoogleTest, Google
# Benchmark and the two fonts the schematic's text is tested in (DejaVu and
# Liberation), and clang-format for the check of the sources'
# formatting; the packaging tests need dpkg-dev (dpkg-shlibdeps for
# the package's dependencies, dpkg-parsechangelog for its changelog), the
# desktop-entry and AppStream validators, groff for the man pages, file for
# the icon, lintian for the package and reuse for the sources' licence
# headers; poppler-utils reads the debrief PDFs back as text and pictures;
# xvfb and xdotool drive the program from outside for bench/measure.sh;
# iproute2's ss counts the bytes the class load benchmark's server sent
# (and cuts a connection in the trainee page's browser test); chromium,
# chromium-driver and python3-selenium run the trainee's page in a real
# browser.
MORVIKA_TEST_PACKAGES="libgtest-dev libbenchmark-dev fonts-dejavu-core fonts-liberation \
clang-format xvfb xdotool dpkg-dev desktop-file-utils appstream groff-base file lintian reuse \
poppler-utils iproute2 chromium chromium-driver python3-selenium"

# Installs those of the Debian packages named as arguments that are missing:
# with apt-get when run as root, otherwise prints the command to run and
# stops.
morvika_ensure_packages() {
    local missing=""
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $pkg"
        fi
    done
    if [ -z "$missing" ]; then
        return 0
    fi
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing:$missing"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
    else
        echo "Morvika needs these Debian packages:$missing"
        echo "Install them with:"
        echo "    sudo apt-get update && sudo apt-get install -y$missing"
        exit 1
    fi
}

# Configures and builds into the folder $1 with the extra CMake options
# that follow; builds the targets named in MORVIKA_TARGETS, or everything.
# CMake's output goes to configure.log inside the build folder.
morvika_build() {
    local dir="$1"
    shift
    mkdir -p "$dir"
    cmake -S "$MORVIKA_ROOT" -B "$dir" "$@" > "$dir/configure.log" 2>&1 || {
        cat "$dir/configure.log"
        echo "Configuring failed."
        exit 1
    }
    local targets=""
    local t
    for t in ${MORVIKA_TARGETS:-}; do
        targets="$targets --target $t"
    done
    cmake --build "$dir" -j "$(nproc)" $targets
}
