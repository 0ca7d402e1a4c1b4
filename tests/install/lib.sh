# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the install tests.
#   expected_files        the installed files, relative to the prefix, sorted
#   build_deb DIR         runs cpack into DIR and prints the path of the one .deb it made
#   fail MSG              prints and exits 1
set -euo pipefail

MEMLET_BUILD=${MEMLET_BUILD:?the build folder}
MEMLET_VERSION=${MEMLET_VERSION:?the project version}
ICON_SIZES="16 22 24 32 48 64 128 256"
APPSTREAM_ID=io.github.memlet.Memlet

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected_files() {
    {
        echo bin/memlet
        echo share/applications/memlet.desktop
        echo share/doc/memlet/copyright
        echo "share/metainfo/$APPSTREAM_ID.metainfo.xml"
        echo share/icons/hicolor/scalable/apps/memlet.svg
        local s
        for s in $ICON_SIZES; do echo "share/icons/hicolor/${s}x$s/apps/memlet.png"; done
    } | LC_ALL=C sort
}

build_deb() {
    local dir=$1
    cpack -G DEB --config "$MEMLET_BUILD/CPackConfig.cmake" -B "$dir" >"$dir.log" 2>&1 ||
        fail "cpack: $(cat "$dir.log")"
    local debs=("$dir"/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
    local want
    want="memlet_${MEMLET_VERSION}_$(dpkg --print-architecture).deb"
    [ "$(basename "${debs[0]}")" = "$want" ] || fail "package file ${debs[0]}, expected $want"
    echo "${debs[0]}"
}
