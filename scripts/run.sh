#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts Corvane. Arguments are passed
# to corvane (a file path, or /p and a project path); a relative path names a
# file below the directory this script was started in.
#
# Without a DISPLAY, Corvane comes up on a virtual display that this script
# starts and names; take a screenshot of it with the command it prints.
# Whatever the script starts (display, window manager, session bus) ends with
# the IDE, also on Ctrl-C.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
(
    cd "$root"
    sh scripts/deps.sh
    BUILD_TARGETS="corvane quorlit mulvane tarnwell" sh scripts/build.sh dev
)
exec sh "$root/scripts/start.sh" "$root/build/bin" "$@"
