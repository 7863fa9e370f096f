#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/package.sh [BUILD_DIR]
# Installs what is missing, builds the release programs and the Debian package
# corvane_<version>_<arch>.deb in BUILD_DIR (default build-package), and prints
# the command that installs it.
set -e
cd "$(dirname "$0")/.."
dir=${1:-build-package}
sh scripts/deps.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF \
    -DCORVANE_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/corvane_*.deb)
echo "To install it:  sudo apt install ./$deb"
