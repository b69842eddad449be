#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# The real program on displays users have that are not a plain 24-bit X server: one of 256
# colours (an 8-bit VNC server) is refused in one line before any window shows; an X server
# that goes away, idle or during a wait, is reported in one line; on a projector of 1024x768 at
# 150% (Xft.dpi 144) the whole window, title bar and buttons, is on the screen, tells screen
# readers and magnifiers where its widgets and the entry's characters are in the screen's pixels,
# and answers.
# Usage: displays_under_xvfb.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/xvfb_lib.sh"
require_tools Xvfb xdotool import convert openbox xprop
require_accessibility_tools

start_session
start_accessibility_bus
start_window_manager

# Starts another X server with the given depth; sets $other_display and $other_pid.
start_other_xvfb() { # depth
    launch_xvfb -screen 0 "1024x768x$1" -noreset ||
        fail "an Xvfb of depth $1 did not start: $(cat "$launched_log")"
    other_pid=$launched_pid
    helper_pid=$other_pid
    other_display=$launched_display
}

# The error output holds one line and it matches the pattern.
expect_one_line() { # pattern what
    [ "$(wc -l <"$work/err.log")" -eq 1 ] && grep -qE "$1" "$work/err.log" ||
        fail "$2: not one plain line: $(cat "$work/err.log")"
}

echo "a display of 256 colours, with a window manager"
start_other_xvfb 8
DISPLAY=$other_display HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
other_wm_pid=$!
status=0
DISPLAY=$other_display timeout 20 "$program" 2>"$work/err.log" || status=$?
kill "$other_wm_pid" "$other_pid" 2>/dev/null || true
wait "$other_pid" 2>/dev/null || true
[ "$status" -eq 1 ] || fail "8-bit display: exit status $status, not 1: $(cat "$work/err.log")"
expect_one_line "^motor-control: cannot use the display: the X server at DISPLAY=$other_display" \
    "8-bit display"
grep -q '8-bit colour' "$work/err.log" || fail "8-bit display: the depth is not named"
echo "  exit status 1: $(cat "$work/err.log")"

# The X server ends under the program, idle and during a wait of ten minutes.
for moment in idle waiting; do
    echo "the X server goes away while the program is $moment"
    start_other_xvfb 24
    saved_display=$DISPLAY
    export DISPLAY=$other_display
    "$program" 2>"$work/err.log" &
    app_pid=$!
    window=$(visible_window_of "$app_pid")
    [ -n "$window" ] || fail "X server gone while $moment: $(why_no_window "$app_pid")"
    if [ "$moment" = waiting ]; then
        xdotool mousemove --window "$window" $(widget_centre entry) click 1
        xdotool type 600
        xdotool mousemove --window "$window" $(widget_centre "Set timer") click 1
        expect_message "$(expected timer_was_set | sed 's/{}/600/')" "the delay was not set"
        xdotool mousemove --window "$window" $(widget_centre "Move forward") click 1
    fi
    kill "$other_pid"
    status=0
    wait_until 100 eval '! kill -0 "$app_pid" 2>/dev/null' ||
        fail "X server gone while $moment: still running after 10 s"
    wait "$app_pid" || status=$?
    app_pid=
    export DISPLAY=$saved_display
    [ "$status" -eq 1 ] || fail "X server gone while $moment: exit status $status, not 1"
    expect_one_line "^motor-control: lost the display: the X server at DISPLAY=$other_display went away$" \
        "X server gone while $moment"
    echo "  exit status 1: $(cat "$work/err.log")"
done

echo "a screen of 1024x768 at 150% (Xft.dpi 144), with a window manager"
start_other_xvfb 24
saved_display=$DISPLAY
export DISPLAY=$other_display
# The desktop's setting, as xrdb leaves it on the root window.
/usr/bin/python3 -c 'from Xlib import display, Xatom
screen = display.Display()
screen.screen().root.change_property(screen.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                     b"Xft.dpi:\t144\n")
screen.sync()'
HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
other_wm_pid=$!
wait_until 100 window_manager_runs ||
    fail "150% on 1024x768: openbox did not start"
"$program" 2>"$work/err.log" &
app_pid=$!
window=$(visible_window_of "$app_pid")
[ -n "$window" ] || fail "150% on 1024x768: $(why_no_window "$app_pid")"
read -r width height < <(xwininfo -id "$window" | sed -n 's/.*\(Width\|Height\): *//p' | tr '\n' ' '; echo)
read -r left top < <(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left .: *//p' | tr '\n' ' '; echo)
[ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $((left + width)) -le 1024 ] && [ $((top + height)) -le 768 ] ||
    fail "150% on 1024x768: the window (${width}x$height at $left,$top) runs past the screen"
[ "$width" -ge 650 ] && [ "$height" -ge 550 ] ||
    fail "150% on 1024x768: the window is ${width}x$height, fewer pixels than 650x550"
read -r stop_w stop_h stop_x stop_y < <(colour_box "$window" "$(expected stop_fill)")
[ "$stop_w" -gt 0 ] && [ $((top + stop_y + stop_h)) -le 768 ] ||
    fail "150% on 1024x768: Stop is not on the screen"
# Screen readers and magnifiers are told where Stop is on the screen, in the screen's pixels.
read -r told_x told_y told_w told_h < <(widget_box Stop)
for pair in "$told_x $stop_x" "$told_y $stop_y" "$told_w $stop_w" "$told_h $stop_h"; do
    read -r told painted <<<"$pair"
    [ $((told - painted)) -ge -3 ] && [ $((told - painted)) -le 3 ] ||
        fail "150% on 1024x768: Stop is told at ${told_w}x$told_h+$told_x+$told_y," \
            "painted at ${stop_w}x$stop_h+$stop_x+$stop_y"
done
# And where each character typed into the entry is, which a magnifier's caret tracking follows:
# inside the entry as told.
xdotool mousemove --window "$window" $(widget_centre entry) click 1
xdotool type --delay 100 08
read -r entry_x entry_y entry_w entry_h < <(widget_box entry)
read -r char_x char_y char_w char_h < <(character_box entry 1)
[ "$char_w" -gt 0 ] && [ "$char_x" -ge "$entry_x" ] && [ "$char_y" -ge "$entry_y" ] &&
    [ $((char_x + char_w)) -le $((entry_x + entry_w)) ] &&
    [ $((char_y + char_h)) -le $((entry_y + entry_h)) ] ||
    fail "150% on 1024x768: the entry's second character is told at" \
        "${char_w}x$char_h+$char_x+$char_y, outside the entry (${entry_w}x$entry_h+$entry_x+$entry_y)"
xdotool mousemove --window "$window" $(widget_centre Stop) click 1
expect_message "$(expected already_stopped)" "150% on 1024x768: Stop was not answered"
echo "  the window is ${width}x$height at $left,$top; Stop on the screen, told where it is" \
    "(${told_w}x$told_h+$told_x+$told_y), and answered; a character typed told inside the entry" \
    "(${char_w}x$char_h+$char_x+$char_y in ${entry_w}x$entry_h+$entry_x+$entry_y)"
kill "$app_pid" "$other_wm_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=
kill "$other_pid"
export DISPLAY=$saved_display
