#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a scratch root puts exactly the program, its menu entry, its AppStream
# metadata and its icons in their standard places, and they validate; the .deb from cpack holds
# the same files, owned by root and writable by root only, and declares what the program needs.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
src=$(cd "$here/../.." && pwd)

scratch=$(mktemp -d /tmp/memlet-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
usr=$root/usr

DESTDIR=$root cmake --install "$MEMLET_BUILD" --prefix /usr >"$scratch/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$scratch/install.log")"

# ---- the installed tree ----------------------------------------------------------------------
expected_files >"$scratch/expected"
(cd "$usr" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/installed"
[ -z "$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)" ] || fail "files outside the prefix"
diff -u "$scratch/expected" "$scratch/installed" || fail "the installed files differ from the list"

[ -x "$usr/bin/memlet" ] || fail "the program is not executable"
cmp -s "$usr/bin/memlet" "$MEMLET_BUILD/app/memlet" || fail "bin/memlet is not the built program"
cmp -s "$usr/share/icons/hicolor/scalable/apps/memlet.svg" "$src/data/memlet.svg" ||
    fail "the scalable icon is not data/memlet.svg"

# Each PNG has the size of its folder, keeps the transparent corner of the drawing and is opaque
# in its middle: a renderer that dropped the alpha channel or drew nothing fails here.
alpha() { identify -format "%[fx:int(255 * p{$1,$2}.a)]" "$png"; }
for s in $ICON_SIZES; do
    png=$usr/share/icons/hicolor/${s}x$s/apps/memlet.png
    info=$(identify -format '%m %wx%h' "$png") || fail "$png is no image"
    [ "$info" = "PNG ${s}x$s" ] || fail "$png is '$info', expected 'PNG ${s}x$s'"
    [ "$(alpha 0 0)" = 0 ] || fail "${s}x$s: the corner's alpha is $(alpha 0 0), not 0"
    [ "$(alpha $((s / 3)) $((s / 2)))" = 255 ] ||
        fail "${s}x$s: the middle's alpha is $(alpha $((s / 3)) $((s / 2))), not 255"
done

# ---- the menu entry and the metadata ---------------------------------------------------------
desktop=$usr/share/applications/memlet.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Name)" = Memlet ] || fail "Name=$(key Name)"
[ "$(key Exec)" = memlet ] || fail "Exec=$(key Exec)"
[ -x "$usr/bin/$(key Exec)" ] || fail "Exec= names no installed program"
[ -f "$usr/share/icons/hicolor/scalable/apps/$(key Icon).svg" ] || fail "Icon= names no icon"
[ "$(key Categories)" = "Utility;" ] || fail "Categories=$(key Categories)"

metainfo=$usr/share/metainfo/$APPSTREAM_ID.metainfo.xml
appstreamcli validate --no-net --strict --explain "$metainfo" || fail "appstreamcli validate"
# Pedantic, and no information hint either. The one pedantic hint left is the capital in the
# component id, which is the program's D-Bus name too.
appstreamcli validate --no-net --pedantic --explain "$metainfo" >"$scratch/pedantic" 2>&1 ||
    fail "appstreamcli validate --pedantic: $(cat "$scratch/pedantic")"
! grep -E '^[EWIP]: ' "$scratch/pedantic" | grep -v '^P: [^ ]* cid-contains-uppercase-letter' ||
    fail "appstreamcli hints: $(cat "$scratch/pedantic")"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metadata names no project licence GPL-3.0-or-later"
grep -qE '<metadata_license>(FSFAP|CC0-1.0)</metadata_license>' "$metainfo" ||
    fail "the metadata licence is not FSFAP or CC0-1.0"
# The licence text shipped with the source is the GPL, version 3.
cmp -s "$src/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL-3 text"
grep -q "<id>$APPSTREAM_ID</id>" "$metainfo" || fail "the component id is not $APPSTREAM_ID"
grep -q '<launchable type="desktop-id">memlet.desktop</launchable>' "$metainfo" ||
    fail "the metadata does not launch memlet.desktop"
# The tree as a software centre reads it: metadata, menu entry and icon found together.
appstreamcli validate-tree --no-net --strict --explain "$root" || fail "appstreamcli validate-tree"

# ---- the .deb --------------------------------------------------------------------------------
deb=$(build_deb "$scratch/pkg")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = memlet ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$MEMLET_VERSION" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
# The project maintains the package, under an address of its own, not a placeholder.
[[ "$(field Maintainer)" =~ ^Memlet\ developers\ \<[^@\ ]+@[^@\ ]+\.[a-z]+\>$ ]] ||
    fail "Maintainer: $(field Maintainer)"
! grep -qiE '@(invalid|example\.[a-z]+)>|\.invalid>' <<<"$(field Maintainer)" ||
    fail "Maintainer is a placeholder: $(field Maintainer)"
[ -n "$(field Homepage)" ] || fail "no Homepage"
depends=$(field Depends)
echo "Depends: $depends"
for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libxcb1; do
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -qx "$p" || fail "Depends lacks $p"
done
# Every package named is one that this Debian knows.
for p in $(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort -u); do
    apt-cache show "$p" >/dev/null 2>&1 || fail "Depends names $p, which no archive holds"
done

dpkg-deb -c "$deb" >"$scratch/contents"
awk '$1 !~ /^d/ {print $6}' "$scratch/contents" | sed 's|^\./usr/||' | LC_ALL=C sort >"$scratch/packaged"
diff -u "$scratch/expected" "$scratch/packaged" || fail "the .deb holds other files than the install"
awk '$2 != "root/root" {print; bad=1} END {exit bad}' "$scratch/contents" ||
    fail "entries not owned by root"
awk 'substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w" {print; bad=1} END {exit bad}' \
    "$scratch/contents" || fail "entries writable by others than root"
awk '$6 !~ /^\.\/(usr\/.*)?$/ {print; bad=1} END {exit bad}' "$scratch/contents" ||
    fail "entries outside /usr"
grep -q '^-rwxr-xr-x .* \./usr/bin/memlet$' "$scratch/contents" || fail "usr/bin/memlet mode"

# The packaged program is the built one, stripped of its debugging sections.
dpkg-deb -x "$deb" "$scratch/unpacked"
! readelf -S "$scratch/unpacked/usr/bin/memlet" | grep -q '\.debug_info' ||
    fail "the packaged program is not stripped"
cmp -s "$scratch/unpacked/usr/share/applications/memlet.desktop" "$desktop" ||
    fail "the packaged menu entry differs"
# Debian's machine-readable copyright file, naming the licence that the system ships in full.
copyright=$scratch/unpacked/usr/share/doc/memlet/copyright
[ -f "$copyright" ] || fail "the package has no usr/share/doc/memlet/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'Files: \*' "$copyright" && grep -qx 'License: GPL-3+' "$copyright" ||
    fail "the copyright file does not license every file under GPL-3+"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file names no licence text"
grep -qx "Upstream-Contact: $(field Maintainer)" "$copyright" ||
    fail "the copyright file's contact is not the Maintainer"
echo ok
