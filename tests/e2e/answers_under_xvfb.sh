#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Presses every button of the program in Xvfb and reads each answer through the accessibility
# bus (answers_over_atspi.py), in a private D-Bus session whose accessibility bus is switched
# on the way a screen reader switches it on.
# Usage: answers_under_xvfb.sh PROGRAM
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_lib.sh"
# The bindings are Debian's, for its own Python (not one earlier on the PATH).
python=/usr/bin/python3
require_tools Xvfb xdotool dbus-run-session gdbus "$python"
"$python" -c 'import gi, Xlib; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "SKIP: python3-gi, gir1.2-atspi-2.0 or python3-xlib is not installed"; exit 77; }
start_session
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
with_accessibility_bus "$python" "$here/answers_over_atspi.py" "$1"
