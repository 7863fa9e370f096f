#!/bin/sh
# Installs what is missing, builds, and starts Corvane. Arguments are passed
# to corvane (a file path, or /p and a project path).
#
# Without a DISPLAY, Corvane comes up on a virtual display that this script
# starts and names; take a screenshot of it with the command it prints.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
BUILD_TARGETS="corvane quorlit mulvane tarnwell" sh scripts/build.sh build
app="$(pwd)/build/bin"

if [ -z "$DISPLAY" ]; then
    n=99
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    DISPLAY=":$n"
    export DISPLAY
    tries=0
    until xdpyinfo >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && { echo "The virtual display $DISPLAY did not start." >&2; exit 1; }
        sleep 0.1
    done
    openbox >/dev/null 2>&1 &
    echo "Corvane runs on the virtual display $DISPLAY."
    echo "To see it:  DISPLAY=$DISPLAY import -window root corvane.png"
fi

# The text utility server is started by the session bus on demand.
if [ -z "$DBUS_SESSION_BUS_ADDRESS" ]; then
    eval "$(dbus-launch --sh-syntax)"
    export DBUS_SESSION_BUS_ADDRESS
fi
"$app/quorlit" --register
exec "$app/corvane" "$@"
