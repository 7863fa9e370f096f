#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/start.sh APP_DIR [corvane arguments...]
# Starts the Corvane built in APP_DIR from the current directory. Without a
# DISPLAY it starts a virtual display, a window manager and a session bus for
# them; without a session bus, a bus; without a runtime directory, a private
# one. All of them end with the IDE, also on Ctrl-C.
set -e
app=$1
shift
[ -x "$app/corvane" ] || { echo "No corvane in $app: build it first." >&2; exit 2; }

started=""  # children of this script, newest first
bus_pid=""
runtime_dir=""
own_display=""
cleanup() {
    # The bus first (its server ends with it), then the window manager before
    # its display.
    if [ -n "$bus_pid" ]; then
        kill "$bus_pid" 2>/dev/null || true
        tries=0
        while kill -0 "$bus_pid" 2>/dev/null && [ $tries -lt 100 ]; do
            tries=$((tries + 1))
            sleep 0.05
        done
    fi
    for pid in $started; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -n "$runtime_dir" ] && rm -rf "$runtime_dir"
    started=""
    bus_pid=""
    runtime_dir=""
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# A private runtime directory when the session has none, so no program warns
# that it is missing.
if [ -z "$XDG_RUNTIME_DIR" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
    runtime_dir=$(mktemp -d "${TMPDIR:-/tmp}/corvane-runtime.XXXXXX")
    chmod 700 "$runtime_dir"
    XDG_RUNTIME_DIR=$runtime_dir
    export XDG_RUNTIME_DIR
fi

if [ -z "$DISPLAY" ]; then
    n=99
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    started="$! $started"
    DISPLAY=":$n"
    export DISPLAY
    own_display=1
    tries=0
    until xdpyinfo >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -gt 100 ] && { echo "The virtual display $DISPLAY did not start." >&2; exit 1; }
        sleep 0.1
    done
    openbox --sm-disable >/dev/null 2>&1 &
    started="$! $started"
    echo "Corvane runs on the virtual display $DISPLAY."
    echo "To see it:  DISPLAY=$DISPLAY import -window root corvane.png"
fi

# The text utility server is started by the session bus on demand and takes
# the display from the bus, not from the IDE: a bus that was there before the
# display started here (a login's own bus) would show the server's windows on
# no display or on another one. A bus started here ends with the IDE, and the
# server with its bus.
if [ -z "$DBUS_SESSION_BUS_ADDRESS" ] || [ -n "$own_display" ]; then
    unset DBUS_SESSION_BUS_ADDRESS
    eval "$(dbus-launch --sh-syntax)"
    export DBUS_SESSION_BUS_ADDRESS
    bus_pid=$DBUS_SESSION_BUS_PID
fi
"$app/quorlit" --register >/dev/null

status=0
"$app/corvane" "$@" || status=$?
exit $status
