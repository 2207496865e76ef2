#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the Debian package with `cpack -G DEB` into a fresh folder and reads
# it back: its name, fields and files, dependencies found by dpkg-shlibdeps,
# the programs unpacked from it: morvika-sim prints the version, the window
# starts from the PATH and so does a class; and lintian's verdict, when it is
# installed.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$cpack_command" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    fail "cpack -G DEB failed"
    finish
}
arch=$(dpkg --print-architecture)
deb="$work/out/morvika_${version}_$arch.deb"
if [ ! -f "$deb" ]; then
    fail "cpack made no morvika_${version}_$arch.deb but: $(ls "$work/out")"
    finish
fi

for field in "Package morvika" "Version $version" "Architecture $arch"; do
    read -r name value <<< "$field"
    actual=$(dpkg-deb --field "$deb" "$name")
    [ "$actual" = "$value" ] || fail "$name is '$actual', expected '$value'"
done
# Found by dpkg-shlibdeps in the binaries, with the versions their symbols
# need: the C and C++ runtimes and Qt Widgets, Qt Charts, which only the
# instructor library links, and Qt Network and Qt WebSockets, which only
# morvika-class links.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6charts6 libqt6network6 libqt6websockets6; do
    grep -qF ", $library (>= " <<< ", $depends" || fail "Depends lacks a versioned $library: '$depends'"
done

recommends=$(dpkg-deb --field "$deb" Recommends)
[ "$recommends" = qt6-translations-l10n ] || fail "Recommends is '$recommends', expected qt6-translations-l10n"

# dpkg-deb --contents lists "mode owner/group size date time ./path".
files=$(dpkg-deb --contents "$deb" | awk '$1 ~ /^-/ { sub(/^\.\/usr\//, "", $6); print $6 }' |
    LC_ALL=C sort)
if [ "$files" != "$(expected_files)" ]; then
    fail "the package's files under /usr differ from the expected ones:
$(diff <(expected_files) <(echo "$files") || true)"
fi
owners=$(dpkg-deb --contents "$deb" | awk '{ print $2 }' | sort -u)
[ "$owners" = root/root ] || fail "files are not owned by root/root: $owners"

# lintian must find no error and no warning; info and pedantic tags are
# advice and do not fail.
if command -v lintian > /dev/null; then
    report=$(lintian --fail-on error,warning "$deb" 2>&1) ||
        fail "lintian reports errors or warnings:
$report"
else
    echo "lintian is not installed: the package was not checked with it"
fi

root="$work/root"
dpkg-deb --extract "$deb" "$root"
check_installed_files "$root/usr"

# The window starts from the PATH and keeps running until it is stopped; it
# writes its event log to the folder it was started from.
mkdir "$work/run"
status=0
(cd "$work/run" && PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=offscreen timeout 2 morvika) ||
    status=$?
[ "$status" -eq 124 ] || fail "morvika exited with status $status before it was stopped"
[ -f "$work/run/morvika.log" ] || fail "morvika started from the PATH wrote no morvika.log"

# A class starts from the PATH on this machine's loopback, prints its code
# once it listens, and on SIGTERM writes its results and exits 0.
PATH="$root/usr/bin:$PATH" timeout 60 morvika-class --listen 127.0.0.1:0 --code 2468 \
    --results "$work/class" > "$work/class.out" 2>&1 &
class_pid=$!
for _ in $(seq 300); do
    grep -q '^Code: 2468$' "$work/class.out" && break
    kill -0 "$class_pid" 2> /dev/null || break
    sleep 0.1
done
grep -q '^morvika-class: listening on 127\.0\.0\.1:[0-9]' "$work/class.out" ||
    fail "morvika-class started from the PATH did not listen: $(cat "$work/class.out")"
kill -TERM "$class_pid" 2> /dev/null || true
status=0
wait "$class_pid" || status=$?
[ "$status" -eq 0 ] || fail "morvika-class exited with status $status on SIGTERM: $(cat "$work/class.out")"
[ -f "$work/class/class.csv" ] || fail "morvika-class wrote no class.csv at its end"
finish
