#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# The differential test of input held during a wait (held_input_differential.py), in Xvfb with
# openbox as the window manager, the keyboard layout "us intl", and a private D-Bus session
# whose accessibility bus is switched on.
# Usage: held_input_under_xvfb.sh PROGRAM DRAG_SOURCE FIRST_SEED COUNT   (seeded scripts)
#        held_input_under_xvfb.sh PROGRAM DRAG_SOURCE fixed PART PARTS  (a share of the fixed ones)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_lib.sh"
python=/usr/bin/python3
require_tools Xvfb openbox xprop setxkbmap dbus-run-session gdbus "$python"
"$python" -c 'import gi, Xlib; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "SKIP: python3-gi, gir1.2-atspi-2.0 or python3-xlib is not installed"; exit 77; }
start_session
setxkbmap -layout us -variant intl
start_window_manager
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_IM_MODULE
export PYTHONDONTWRITEBYTECODE=1
# A session of its own for each script: after dozens of programs, a loaded machine's
# accessibility registry was seen to take no new one.
differential() { with_accessibility_bus "$python" "$here/held_input_differential.py" "$1" "$2" "${@:3}"; }
if [ "$3" = fixed ]; then
    differential "$1" "$2" fixed "$4" "$5"
    exit
fi
for seed in $(seq "$3" $(($3 + $4 - 1))); do
    differential "$1" "$2" "$seed" 1 | grep -v 'scripts: no difference'
done
echo "$4 scripts from seed $3: no difference"
