#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, running and testing Memlet need.
# As root it runs apt-get directly; otherwise through sudo.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins
    libxcb1-dev libxcb-randr0-dev libgl-dev libxkbcommon-dev libsm-dev libice-dev
    libgtest-dev libgmock-dev libbenchmark-dev libicu-dev
    clang libclang-rt-14-dev
    xvfb xauth openbox xfwm4 icewm fluxbox metacity xdotool wmctrl trayer x11-utils x11-apps
    x11-xserver-utils imagemagick dbus
    desktop-file-utils appstream dex fonts-dejavu-core fonts-liberation2 librsvg2-bin
    xpad
    xfce4-panel
    libglib2.0-bin gvfs
    x11-xserver-utils fonts-urw-base35
    mutter kwin-wayland sway qt6-wayland xwayland
)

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
