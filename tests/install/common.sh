# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by check_install.sh and check_package.sh; sourced, not run.
# Reads the arguments both take and gives a fresh temporary folder, removed
# on exit, and the checks on installed files that both make.
#
# Arguments: CMAKE CPACK SOURCE_DIR BUILD_DIR VERSION APP_ID LIBDIR
# (LIBDIR: the library folder below the prefix, CMAKE_INSTALL_LIBDIR)

if [ $# -ne 7 ]; then
    echo "usage: $0 CMAKE CPACK SOURCE_DIR BUILD_DIR VERSION APP_ID LIBDIR" >&2
    exit 2
fi
cmake_command=$1
cpack_command=$2
source_dir=$3
build_dir=$4
version=$5
app_id=$6
libdir=$7

work=$(mktemp -d "${TMPDIR:-/tmp}/morvika-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Ends the test: passed if nothing failed.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# The files an installation holds below its prefix, one a line, sorted.
expected_files() {
    printf '%s\n' \
        "bin/morvika" \
        "bin/morvika-class" \
        "bin/morvika-sim" \
        "$libdir/morvika/modules/libmorvika_instructor.so" \
        "share/applications/$app_id.desktop" \
        "share/doc/morvika/changelog.gz" \
        "share/doc/morvika/copyright" \
        "share/doc/morvika/README.md" \
        "share/icons/hicolor/scalable/apps/$app_id.svg" \
        "share/man/man1/morvika-class.1.gz" \
        "share/man/man1/morvika-sim.1.gz" \
        "share/man/man1/morvika.1.gz" \
        "share/man/man5/morvika-lesson.5.gz" \
        "share/metainfo/$app_id.metainfo.xml" \
        "share/morvika/lessons/filter-by-hand.morvika" \
        "share/morvika/lessons/first-backflush.solution" \
        "share/morvika/lessons/first-backflush.toml" \
        "share/morvika/lessons/planned-backflush.solution" \
        "share/morvika/lessons/planned-backflush.toml" \
        "share/morvika/lessons/pump-trip.solution" \
        "share/morvika/lessons/pump-trip.toml" \
        "share/morvika/lessons/filter-by-hand.solution" \
        "share/morvika/lessons/filter-by-hand.toml" |
        LC_ALL=C sort
}

# Checks the files installed below the prefix $1 with the tools that read
# them: the desktop entry, the icon it names, the AppStream metadata, the
# man pages, the changelog, and the versions morvika-sim and morvika-class
# print.
check_installed_files() {
    local prefix=$1
    local desktop="$prefix/share/applications/$app_id.desktop"
    local icon="$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
    local metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

    local program
    for program in morvika morvika-sim morvika-class; do
        [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    done

    # desktop-file-validate exits 0 on warnings too; only hints may remain.
    # Education and Science are both main categories, which it hints at.
    local report
    report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
    [ -z "$(grep -v ': hint: ' <<< "$report" || true)" ] || fail "desktop-file-validate: $report"
    local line
    for line in "Type=Application" "Exec=morvika" "Icon=$app_id" "Terminal=false"; do
        grep -qxF "$line" "$desktop" || fail "the desktop entry has no line '$line'"
    done
    local categories
    categories=$(sed -n 's/^Categories=//p' "$desktop")
    for line in Education Science; do
        [[ ";$categories" == *";$line;"* ]] || fail "Categories lacks $line: '$categories'"
    done
    grep -q '^Comment=.' "$desktop" || fail "the desktop entry has no Comment"
    # Swedish beside English: the entry's names and words, and the metainfo's
    # name, summary and every paragraph.
    for line in 'Name' 'GenericName' 'Comment' 'Keywords'; do
        grep -q "^$line\[sv\]=." "$desktop" || fail "the desktop entry has no $line[sv]"
    done

    [ "$(file --brief --mime-type "$icon")" = image/svg+xml ] ||
        fail "the icon is not SVG: $(file --brief "$icon")"

    # Strict: any issue above the pedantic level fails, infos included.
    appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate failed"
    appstreamcli validate-tree --no-net --strict "$prefix" || fail "appstreamcli validate-tree failed"
    grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"
    grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    grep -q '<description>' "$metainfo" || fail "the metainfo has no description"
    # Software centres find a program by the commands it provides: each one
    # installed in bin/.
    for program in morvika morvika-sim morvika-class; do
        grep -qF "<binary>$program</binary>" "$metainfo" ||
            fail "the metainfo does not provide the binary $program"
    done
    # Software centres show the program's licence from here; it is the one
    # the package's copyright file gives the program.
    grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
        fail "the metainfo does not give the program's licence, GPL-3.0-or-later"
    # The newest release, listed first, is this version.
    local release
    release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)
    [ "$release" = "$version" ] || fail "the metainfo's newest release is '$release', not $version"
    for line in name summary; do
        grep -q "<$line xml:lang=\"sv\">." "$metainfo" || fail "the metainfo has no Swedish $line"
    done
    [ "$(grep -c '<p xml:lang="sv">' "$metainfo")" = "$(grep -c '<p>' "$metainfo")" ] ||
        fail "the metainfo's description has not every paragraph in Swedish"
    # The screenshots are the ones in the repository, the plant window first.
    local screenshots
    screenshots=$(sed -n 's|.*<image>.*/raw/main/\(.*\)</image>.*|\1|p' "$metainfo" | tr '\n' ' ')
    [ "$screenshots" = "docs/morvika.png docs/instructor.png " ] &&
        [ -f "$source_dir/docs/morvika.png" ] && [ -f "$source_dir/docs/instructor.png" ] ||
        fail "the metainfo screenshots are not docs/morvika.png and docs/instructor.png: '$screenshots'"

    # The man pages are compressed; groff -ww warns of every questionable
    # request in them, and there must be none.
    local page manual
    for page in man1/morvika.1 man1/morvika-sim.1 man1/morvika-class.1 man5/morvika-lesson.5; do
        manual="$work/${page#*/}"
        gzip -dc "$prefix/share/man/$page.gz" > "$manual" ||
            fail "$page.gz is not gzip"
        report=$(groff -man -ww -z "$manual" 2>&1) || fail "groff failed on $page"
        [ -z "$report" ] || fail "groff warns about $page: $report"
        grep -qF "Morvika $version" "$manual" || fail "$page does not show version $version"
    done

    # The README the package carries is the source's.
    cmp -s "$prefix/share/doc/morvika/README.md" "$source_dir/README.md" ||
        fail "doc/morvika/README.md is not the source's README.md"

    # The changelog is one dpkg reads, its newest entry this version.
    local changelog="$work/changelog"
    gzip -dc "$prefix/share/doc/morvika/changelog.gz" > "$changelog" ||
        fail "doc/morvika/changelog.gz is not gzip"
    local newest
    newest=$(dpkg-parsechangelog --file "$changelog" --show-field Version) ||
        fail "dpkg-parsechangelog cannot read the changelog"
    [ "$newest" = "$version" ] || fail "the changelog's newest entry is '$newest', not $version"

    local printed
    for program in morvika-sim morvika-class; do
        printed=$("$prefix/bin/$program" --version) || fail "$program --version failed"
        [ "$printed" = "$program $version" ] ||
            fail "$program --version printed '$printed', expected '$program $version'"
    done
}
