#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, builds and runs every test headlessly: the tests
# run on a virtual X display, each with its own private D-Bus session bus and
# its own XDG directories (tests/isolate.sh).
#
#   scripts/test.sh              normal build, then the sanitizer build
#   scripts/test.sh --plain      normal build only
#   scripts/test.sh --sanitize   sanitizer build (address, undefined) only
set -e
cd "$(dirname "$0")/.."
mode=${1:-all}
sh scripts/deps.sh

run_suite() {
    dir=$1
    shift
    sh scripts/build.sh "$dir" "$@"
    # One display for the whole run; a window manager is started only by the
    # tests that need one.
    xvfb-run -a -s '-screen 0 1280x1024x24' \
        ctest --test-dir "$dir" --output-on-failure --timeout 600
}

case "$mode" in
    --plain) run_suite build ;;
    --sanitize)
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            run_suite build-asan -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug ;;
    all)
        run_suite build
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            run_suite build-asan -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug ;;
    *) echo "usage: scripts/test.sh [--plain|--sanitize]" >&2; exit 2 ;;
esac
