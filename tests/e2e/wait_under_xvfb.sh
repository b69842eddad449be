#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Input made while a start waits for its delay, in a real X server: a key press and a real
# mouse click are carried out after the start, in the order they were made, and nothing is
# shown during the wait; text typed during a wait reaches the entry only after the commands
# pressed before it. Closing the window during a long wait ends the program at once, status 0.
# Usage: wait_under_xvfb.sh PROGRAM X_WINDOW_EVENTS_HELPER
set -euo pipefail
program=$(realpath "$1")
x_window_events=$(realpath "$2")
source "$(dirname "$0")/xvfb_lib.sh"
require_tools Xvfb xdotool import convert

start_session
"$program" >"$work/out.log" 2>/dev/null &
app_pid=$!
window=$(visible_window_of "$app_pid")
[ -n "$window" ] || fail "no window mapped"
sky='#87CEEB'
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
}
# The width of the sky-blue text on the message line tells the messages apart.
message_width() {
    local w _
    read -r w _ < <(colour_box "$window" "$sky")
    echo "$w"
}
wait_for_width() {
    for _ in $(seq 50); do
        [ "$(message_width)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

read -r stop_x row_y < <(colour_centre "$window" '#B91C03')
read -r forward_x _ < <(colour_centre "$window" '#1CB903')
read -r entry_x entry_y < <(colour_centre "$window" '#1E1E1E')

click "$stop_x" "$row_y" # "Motor already stopped"
for _ in $(seq 50); do [ "$(message_width)" -gt 0 ] && break; sleep 0.1; done
already_stopped=$(message_width)
[ "$already_stopped" -gt 0 ] || fail "Stop was not answered"

click "$entry_x" "$entry_y"
xdotool type 2
click 30 "$row_y" # "Set timer": "Timer was set in 2 seconds"
sleep 0.5
timer_set=$(message_width)
[ "$timer_set" != "$already_stopped" ] || fail "Set timer was not answered"

# "Move forward" takes the keyboard focus and waits 2 seconds; meanwhile Space presses it again
# and then the mouse clicks "Stop". In order: started, already started, stopped. Out of order
# the click would move the focus first and Space would press "Stop" twice: already stopped.
click "$forward_x" "$row_y"
xdotool key space
click "$stop_x" "$row_y"
sleep 0.5
[ "$(message_width)" = "$timer_set" ] || fail "the message line changed during the wait"
echo "nothing shown during the wait"
ended_stopped() {
    local width
    width=$(message_width)
    [ "$width" -gt 0 ] && [ "$width" -lt "$already_stopped" ] && [ "$width" != "$timer_set" ]
}
for _ in $(seq 60); do ended_stopped && break; sleep 0.1; done
sleep 0.5 # nothing more may follow
width=$(message_width)
ended_stopped ||
    fail "the presses made during the wait did not end with \"Motor stopped\" (width $width)"
echo "a key press and a mouse click made during the wait ran after the start, in order"

# During a wait, "Set timer" is clicked on the empty entry and then 3 is typed into it. Held
# and carried out in order, Set timer finds the entry empty and says so on standard output;
# were the keys let through at once, it would find 30 there and take it.
click "$forward_x" "$row_y"
sleep 0.3
click 30 "$row_y"
click "$entry_x" "$entry_y"
xdotool type 30
sleep 0.3
[ ! -s "$work/out.log" ] || fail "Set timer ran during the wait"
for _ in $(seq 50); do [ -s "$work/out.log" ] && break; sleep 0.1; done
sleep 0.3
[ "$(cat "$work/out.log")" = "Input is empty" ] ||
    fail "Set timer pressed before typing did not find the entry empty: \"$(cat "$work/out.log")\""
click 30 "$row_y" # now it takes the 30 that was typed
for _ in $(seq 50); do [ "$(message_width)" = "$timer_set" ] || break; sleep 0.1; done
[ "$(message_width)" != "$timer_set" ] || fail "the typed 30 did not reach the entry"
echo "a click on Set timer and keys typed during the wait ran after the start, in order"

# Closing the window during a long wait ends the program at once.
click "$stop_x" "$row_y"
click "$entry_x" "$entry_y"
xdotool type 600
click 30 "$row_y"
sleep 0.3
click "$forward_x" "$row_y"
sleep 0.5
"$x_window_events" close "$window"
expect_ended_with_status_0 100 "after its window was closed during a wait"
echo "closed during a wait of 600 s: exit status 0 after $ended_ms ms"
