#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails, naming each file, when a C++ source is not formatted as
# .clang-format says. Checks the files git tracks, or every source below the
# top directory when this is no git checkout.
set -e
cd "$(dirname "$0")/.."
check() {
    xargs -0 -r clang-format --dry-run -Werror || {
        echo "Unformatted C++ sources (above): run clang-format -i on them." >&2
        exit 1
    }
}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h' | check
else
    find . -path ./build -prune -o -path ./build-asan -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print0 | check
fi
