#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# The differential test of input held during a wait (held_input_differential.py), in Xvfb with
# openbox as the window manager, the keyboard layout "us intl", and a private D-Bus session
# whose accessibility bus is switched on. With anthy, the program types through an IBus daemon
# of each script's own, whose Japanese engine Anthy starts in hiragana (as in
# input_method_under_xvfb.sh).
# Usage: held_input_under_xvfb.sh PROGRAM DRAG_SOURCE FIRST_SEED COUNT   (seeded scripts)
#        held_input_under_xvfb.sh PROGRAM DRAG_SOURCE fixed PART PARTS  (a share of the fixed ones)
#        held_input_under_xvfb.sh PROGRAM DRAG_SOURCE anthy FIRST_SEED COUNT
#        held_input_under_xvfb.sh PROGRAM DRAG_SOURCE anthy fixed 1 1
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_lib.sh"
python=/usr/bin/python3
require_tools Xvfb openbox xprop setxkbmap dbus-run-session gdbus "$python"
"$python" -c 'import gi, Xlib; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "SKIP: python3-gi, gir1.2-atspi-2.0 or python3-xlib is not installed"; exit 77; }
input=()
if [ "$3" = anthy ]; then
    require_tools ibus-daemon ibus
    [ -e /usr/share/ibus/component/anthy.xml ] || { echo "SKIP: ibus-anthy is not installed"; exit 77; }
    input=(anthy)
    set -- "$1" "$2" "${@:4}"
fi
start_session
setxkbmap -layout us -variant intl
start_window_manager
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_IM_MODULE IBUS_ADDRESS
export PYTHONDONTWRITEBYTECODE=1
[ ${#input[@]} -eq 0 ] || use_ibus_home_with_anthy_in_hiragana
# A command run through this takes IBus's Anthy engine first and ends that IBus daemon after
# it. What the daemon and its engine say goes to ibus.log in the test's home.
with_anthy_engine='
    ibus-daemon --daemonize --panel=disable --emoji-extension=disable 2>>"$HOME/ibus.log"
    for _ in $(seq 100); do
        [ "$(ibus engine 2>/dev/null)" = anthy ] && break
        ibus engine anthy >/dev/null 2>&1
        sleep 0.1
    done
    [ "$(ibus engine)" = anthy ] || { echo "FAIL: IBus did not take its Anthy engine"; exit 1; }
    status=0
    IBUS_ADDRESS=$(ibus address) "$@" || status=$?
    ibus exit >/dev/null 2>&1
    exit "$status"'
through=()
[ ${#input[@]} -eq 0 ] || through=(bash -c "$with_anthy_engine" --)
# A session of its own for each script: after dozens of programs, a loaded machine's
# accessibility registry was seen to take no new one.
differential() {
    with_accessibility_bus "${through[@]}" "$python" "$here/held_input_differential.py" "$1" "$2" \
        "${input[@]}" "${@:3}"
}
if [ "$3" = fixed ]; then
    differential "$1" "$2" fixed "$4" "$5"
    exit
fi
for seed in $(seq "$3" $(($3 + $4 - 1))); do
    differential "$1" "$2" "$seed" 1 | grep -v 'scripts: no difference'
done
echo "$4 scripts from seed $3: no difference${input:+ (typed through Anthy)}"
