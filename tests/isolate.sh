#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs one test in a private world: its own HOME and XDG directories and its
# own D-Bus session bus. Nothing of the user's own settings is ever touched.
root=$(mktemp -d "${TMPDIR:-/tmp}/corvane-test.XXXXXX") || exit 1
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/state" "$root/runtime"
chmod 700 "$root/runtime"
HOME="$root/home"
XDG_CONFIG_HOME="$root/config"
XDG_DATA_HOME="$root/data"
XDG_CACHE_HOME="$root/cache"
XDG_STATE_HOME="$root/state"
XDG_RUNTIME_DIR="$root/runtime"
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR
unset DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- "$@"
rc=$?
rm -rf "$root"
exit $rc
