#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# The built program in a real X server (Xvfb), started through a symbolic link from another
# folder as a launcher that shows feedback starts it: its window maps at a fixed 650 by 550 and
# ends the feedback, a real click on "Stop" is answered on the message line, and closing the
# window ends it with status 0. Without its idle picture it exits non-zero and maps no window.
# Usage: window_under_xvfb.sh PROGRAM X_WINDOW_EVENTS_HELPER
set -euo pipefail
program=$(realpath "$1")
x_window_events=$(realpath "$2")

source "$(dirname "$0")/xvfb_lib.sh"
require_tools Xvfb xdotool xprop import convert
require_accessibility_tools

start_session
start_accessibility_bus

# Every window mapped from here on is logged, to tell that the broken start maps none.
"$x_window_events" watch-maps >>"$work/maps.log" &
helper_pid=$!
for _ in $(seq 50); do
    grep -q watching "$work/maps.log" 2>/dev/null && break
    sleep 0.1
done

mkdir -p "$work/bin" "$work/elsewhere"
ln -s "$program" "$work/bin/motor-control"

echo "start through a link, from another folder, as a launcher that shows feedback starts it"
(cd "$work/elsewhere" && DESKTOP_STARTUP_ID=motor-test-1_TIME0 \
    exec ../bin/motor-control >"$work/out.log" 2>"$work/err.log") &
app_pid=$!
window=$(visible_window_of "$app_pid")
[ -n "$window" ] || fail "no window mapped; $(why_no_window "$app_pid")"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "650x550" ] || fail "window is $geometry, not 650x550"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: 650 by 550" <<<"$hints" || fail "minimum size is not 650x550: $hints"
grep -q "maximum size: 650 by 550" <<<"$hints" || fail "maximum size is not 650x550: $hints"
grep -q mapped "$work/maps.log" || fail "the map watcher saw no window mapped"
# The launcher's feedback (a busy pointer, an entry in a task bar) ends once the window shows.
grep -qx "startup remove: ID=motor-test-1_TIME0" "$work/maps.log" ||
    fail "the window showed without ending the launcher's feedback: $(cat "$work/maps.log")"
echo "the launcher's feedback ended when the window showed"
# Motif hints: the second value lists what the window manager may do; 0x10 is maximise.
functions=$(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/.* = [^,]*, \([^,]*\),.*/\1/p')
[ -n "$functions" ] && [ $((functions & 0x10)) -eq 0 ] ||
    fail "the window offers to be maximised: $(xprop -id "$window" _MOTIF_WM_HINTS)"
echo "mapped at 650x550, fixed, with no maximise button"
title=$(xdotool getwindowname "$window")
[ "$title" = "Motor Control Panel" ] || fail "the title bar shows \"$title\", not the menu entry's name"
echo "titled \"$title\", as the menu entry"

# Find "Stop" as a screen reader does and click its middle.
read -r stop_x stop_y < <(widget_centre Stop)
[ "$(count_colour "$window" "$sky")" -eq 0 ] || fail "sky blue on screen before any press"
xdotool mousemove --window "$window" "$stop_x" "$stop_y" click 1
expect_colours "$window" "$sky" '' "the click on Stop was not answered"
echo "a click on Stop at $stop_x,$stop_y was answered in sky blue"

read -r set_x set_y < <(widget_centre "Set timer")
xdotool mousemove --window "$window" "$set_x" "$set_y" click 1
for _ in $(seq 50); do
    [ -s "$work/out.log" ] && break
    sleep 0.1
done
[ "$(cat "$work/out.log")" = "$(expected input_empty)" ] ||
    fail "Set timer on an empty entry wrote \"$(cat "$work/out.log")\" to standard output"
echo "Set timer on the empty entry wrote its line at once, though standard output is a file"

# The pointer over "Move forward" turns its whole fill dark green, and leaving turns it back.
read -r forward_x forward_y < <(widget_centre "Move forward")
xdotool mousemove --window "$window" "$forward_x" "$forward_y"
expect_colours "$window" "$forward_hover_fill" "$forward_fill" "the pointer over Move forward did not darken its fill"
xdotool mousemove --window "$window" 2 2
expect_colours "$window" "$forward_fill" "$forward_hover_fill" "Move forward stayed dark after the pointer left"
echo "the pointer over Move forward darkened its fill, and leaving lightened it again"

"$x_window_events" close "$window"
expect_ended_with_status_0 100 "after its window was closed"
echo "closing the window ended it with status 0"

echo "start without the idle picture"
mkdir -p "$work/broken/Images"
cp "$program" "$work/broken/"
for picture in "$(expected forward_picture)" "$(expected reverse_picture)"; do
    cp "$(dirname "$program")/$picture" "$work/broken/Images/"
done
: >"$work/maps.log"
status=0
timeout 20 "$work/broken/$(basename "$program")" 2>"$work/err.log" || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "exit status $status without the idle picture"
grep -q -F "$(expected idle_picture)" "$work/err.log" || fail "error output does not name the file: $(cat "$work/err.log")"
# Once the watcher has seen a mark set after the program ended, it has seen any map before it.
xprop -root -f X_WINDOW_EVENTS_MARK 8s -set X_WINDOW_EVENTS_MARK 1
for _ in $(seq 50); do
    grep -q mark "$work/maps.log" && break
    sleep 0.1
done
grep -q mark "$work/maps.log" || fail "the map watcher did not see the mark"
grep -q mapped "$work/maps.log" && fail "a window was mapped: $(cat "$work/maps.log")"
echo "exit status $status, no window, error output: $(cat "$work/err.log")"
