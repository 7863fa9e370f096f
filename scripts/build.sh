#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/build.sh [BUILD_DIR] [extra cmake arguments...]
# With BUILD_TARGETS set (blank-separated), only those targets are built.
set -e
cd "$(dirname "$0")/.."
dir=${1:-build}
[ $# -gt 0 ] && shift
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_WERROR=ON "$@" >/dev/null
if [ -n "$BUILD_TARGETS" ]; then
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$(nproc)" --target $BUILD_TARGETS
else
    cmake --build "$dir" -j "$(nproc)"
fi
