#!/bin/sh
# scripts/build.sh [BUILD_DIR] [extra cmake arguments...]
set -e
cd "$(dirname "$0")/.."
dir=${1:-build}
[ $# -gt 0 ] && shift
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
