#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Memlet needs, those not installed yet.
#   scripts/install-deps.sh [run]   to build and run the program; with no display at hand, also
#                                   what starts it on a virtual one (Xvfb, openbox) and takes its
#                                   screenshots
#   scripts/install-deps.sh test    all that and what the tests need
#   scripts/install-deps.sh --list run|test   prints the list and installs nothing
# As root it runs apt-get directly; otherwise through sudo, which it says before asking.
set -euo pipefail

run_packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins
    libxcb1-dev libxcb-randr0-dev libgl-dev libxkbcommon-dev libicu-dev
)
# What scripts/run.sh uses when there is no display: the virtual one, its window manager and bus,
# the click on the strip and the screenshots.
headless_packages=(xvfb xauth openbox dbus xdotool x11-utils imagemagick fonts-dejavu-core)
test_packages=(
    "${headless_packages[@]}"
    libsm-dev libice-dev libgtest-dev libgmock-dev
    clang libclang-rt-14-dev clang-format
    xfwm4 icewm fluxbox metacity wmctrl trayer x11-apps x11-xserver-utils
    desktop-file-utils appstream dex fonts-liberation2 fonts-urw-base35 librsvg2-bin
    xpad xfce4-panel libglib2.0-bin gvfs
    mutter kwin-wayland sway qt6-wayland xwayland
    # A stick's file systems for the data folder on a loop-mounted image.
    dosfstools exfatprogs exfat-fuse
)

list=false
if [ "${1:-}" = --list ]; then list=true; shift; fi
case ${1:-run} in
    run)
        packages=("${run_packages[@]}")
        [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || packages+=("${headless_packages[@]}")
        ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [--list] run|test" >&2; exit 2 ;;
esac
if $list; then printf '%s\n' "${packages[@]}"; exit 0; fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    echo "Installing ${missing[*]} through sudo." >&2
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
