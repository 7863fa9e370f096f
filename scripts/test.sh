#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, checks that the C++ sources are formatted, builds
# and runs every test headlessly: the tests run on a virtual X display, each
# with its own private D-Bus session bus and its own XDG directories
# (tests/isolate.sh). The builds and the test runs use the presets of
# CMakePresets.json.
#
#   scripts/test.sh              normal build, then the sanitizer build
#   scripts/test.sh --plain      normal build only
#   scripts/test.sh --sanitize   sanitizer build (address, undefined) only
set -e
cd "$(dirname "$0")/.."
mode=${1:-all}
case "$mode" in
    --plain | --sanitize | all) ;;
    *) echo "usage: scripts/test.sh [--plain|--sanitize]" >&2; exit 2 ;;
esac
sh scripts/deps.sh
sh scripts/checkformat.sh

run_suite() {
    preset=$1
    sh scripts/build.sh "$preset"
    # One display for the whole run; a window manager is started only by the
    # tests that need one.
    xvfb-run -a -s '-screen 0 1280x1024x24' ctest --preset "$preset"
}

case "$mode" in
    --plain) run_suite dev ;;
    --sanitize) run_suite asan ;;
    all)
        run_suite dev
        run_suite asan ;;
esac
