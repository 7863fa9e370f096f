#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages Corvane needs to build, run and test, when any
# of them is missing. Uses sudo when not run as root.
set -e
PKGS="cmake g++ lld clang-format ninja-build qt6-base-dev libfontconfig-dev libx11-dev libxtst-dev xvfb xauth xterm dbus dbus-x11 x11-utils xdotool openbox dos2unix imagemagick xfonts-base"
# Installing and packaging: icon sizes, the validators of the installed files,
# the Debian package tools.
PKGS="$PKGS librsvg2-bin desktop-file-utils appstream shared-mime-info man-db dpkg-dev file lintian"
missing=""
for p in $PKGS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
