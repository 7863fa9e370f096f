#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes app/startup-order.txt: the functions of `corvane` that a start runs,
# which the link puts side by side at the front of the program (see
# CMakeLists.txt). Run it after changing what a start does:
#     sh scripts/startup-order.sh [build directory, default build]
# It starts corvane under callgrind (valgrind) on a private virtual display,
# from an empty home and with a Java file to open, each until its windows are
# drawn and it is idle. A stale list costs only memory and time, never a fault.
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
corvane=$(cd "$build" && pwd)/bin/corvane
[ -x "$corvane" ] || { echo "no $corvane: build first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
printf 'class Hello {\n    public static void main(String[] a) {}\n}\n' > "$work/home/Hello.java"
n=0
for args in "" "Hello.java"; do
    n=$((n + 1))
    (cd "$work/home" && env HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
        XDG_DATA_HOME="$work/home/data" XDG_STATE_HOME="$work/home/state" \
        XDG_RUNTIME_DIR="$work/run" CORVANE_STARTUP_PROBE=1 \
        xvfb-run -a -s '-screen 0 1280x1024x24' \
        valgrind -q --tool=callgrind --demangle=no --callgrind-out-file="$work/cg.$n" \
        "$corvane" $args >/dev/null)
done
# The functions callgrind saw run in the program itself (not in a library).
for f in "$work"/cg.*; do
    awk -v prog="$corvane" '
        # Reads "(id) name" or "(id)": names are given in full once, then by number.
        function named(table, text,    id) {
            if (!match(text, /^\([0-9]+\)/)) return text
            id = substr(text, 1, RLENGTH)
            if (length(text) > RLENGTH + 1) names[table id] = substr(text, RLENGTH + 2)
            return names[table id]
        }
        /^c?ob=/ { name = named("ob", substr($0, index($0, "=") + 1)); if ($0 ~ /^ob=/) ob = name; next }
        /^c?fn=/ { name = named("fn", substr($0, index($0, "=") + 1));
                   if ($0 ~ /^fn=/ && ob == prog && name !~ /^(0x|\()/) print name }' "$f"
done | sort -u > "$work/order"
[ -s "$work/order" ] || { echo "callgrind saw no function of $corvane run" >&2; exit 1; }
{
    echo "# The functions of corvane a start runs, linked side by side at the front"
    echo "# of the program. Made by scripts/startup-order.sh; do not edit."
    cat "$work/order"
} > "$here/app/startup-order.txt"
echo "app/startup-order.txt: $(wc -l < "$work/order") functions"
