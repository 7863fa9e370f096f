#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/package.sh [BUILD_DIR]
# Installs what is missing, builds the release programs and the Debian package
# corvane_<version>_<arch>.deb in BUILD_DIR (default build-package), and prints
# the command that installs it.
set -e
# A directory named by the caller is taken from where the caller stands.
case ${1:-} in
"") dir=$(cd "$(dirname "$0")/.." && pwd)/build-package ;;
/*) dir=$1 ;;
*) dir=$(pwd)/$1 ;;
esac
cd "$(dirname "$0")/.."
sh scripts/deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF \
    -DCORVANE_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB)
# The package just made, not one an earlier version left there.
deb=$(ls -t "$dir"/corvane_*.deb | head -n 1)
echo "To install it:  sudo apt install '$deb'"
