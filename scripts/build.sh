#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/build.sh [PRESET] [extra cmake arguments...]
# Configures and builds through a preset of CMakePresets.json: "dev" (the
# default, in build/) or "asan" (the sanitizer build, in build-asan/).
# With BUILD_TARGETS set (blank-separated), only those targets are built.
set -e
cd "$(dirname "$0")/.."
preset=${1:-dev}
[ $# -gt 0 ] && shift
cmake --preset "$preset" "$@" >/dev/null
if [ -n "$BUILD_TARGETS" ]; then
    # shellcheck disable=SC2086
    cmake --build --preset "$preset" -j "$(nproc)" --target $BUILD_TARGETS
else
    cmake --build --preset "$preset" -j "$(nproc)"
fi
