#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Runs a widget test as a screen reader would see it: in Xvfb, on Qt's X11 platform, with a
# private D-Bus session whose accessibility (AT-SPI) bus is up, so that Qt raises its events.
# Usage: with_accessibility_bus.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/../../tests/e2e/xvfb_lib.sh"
require_tools Xvfb dbus-run-session gdbus
xvfb_pid=
trap end_xvfb EXIT
start_xvfb
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
XDG_RUNTIME_DIR=$(private_runtime_dir)
export XDG_RUNTIME_DIR
trap 'end_xvfb; rm -rf "$XDG_RUNTIME_DIR"' EXIT
# Asking for the bus's address starts it before the program looks for it.
env -u DISPLAY dbus-run-session -- env DISPLAY="$DISPLAY" bash -c 'gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress >/dev/null && exec "$@"' -- "$@" 2> >(grep -v 'fd limit' >&2)
