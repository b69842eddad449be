#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# The program as a native Wayland client of weston (nested in Xvfb, so that xdotool can click
# through weston's window): it starts on Qt's wayland platform, asks for a fixed 650 by 550
# with the menu entry's name as its title, stays so when its title bar's maximise button is
# clicked, answers a click on Stop, and ends with status 0
# within 2 seconds of a click on its title bar's close button, twenty times, half of them
# right after its first frame shows. Beside an X display that refuses it, it runs on Wayland
# without a word on the error output. On a screen of 1920x1080 at 200% it asks for a size
# that fits.
# Usage: wayland_under_weston.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/xvfb_lib.sh"
require_tools Xvfb xdotool import convert weston
require_accessibility_tools
# Any of Qt's Wayland platform plugins: Qt 6.10 no longer names one libqwayland-generic.so.
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland*.so' >/dev/null ||
    { echo "SKIP: qt6-wayland is not installed"; exit 77; }
start_session 1280x1024
start_accessibility_bus
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A plain desktop without a panel, and windows that appear and go at once, without zooming or
# fading.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff0000ff
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
weston --backend=x11-backend.so --width=1024 --height=768 --socket=motor-test \
    --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
helper_pid=$!
compositor=$(timeout 20 xdotool search --sync --class 'Weston Compositor' | head -n 1) || true
[ -n "$compositor" ] || fail "weston did not start: $(cat "$work/weston.log")"
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/motor-test" ] && break
    sleep 0.1
done

# libwayland's log names an object interface@id, from 1.23 on interface#id.
#
# Starts the program on weston and waits until its first frame shows with the title bar (and
# its close button) that Qt draws around the window's 650 by 550, both in the window's dark
# grey; sets $box.
start_on_weston() {
    WAYLAND_DISPLAY=motor-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
        "$program" >"$work/out.log" 2>"$work/protocol.log" &
    app_pid=$!
    for _ in $(seq 200); do
        read -r -a box < <(colour_box "$compositor" "$window_background")
        [ "${box[0]:-0}" -gt 650 ] && [ "${box[1]:-0}" -gt 550 ] && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "ended before its window showed"
        sleep 0.05
    done
    fail "no window showed on weston"
}

# Prints "X Y", the middle of a widget on weston's screen. The accessibility tree gives its place
# inside the window, which Qt's decorations frame: the same border at the sides and below, the
# title bar above.
widget_on_weston() {
    local x y w h border window=0 # its place inside the window, as the program knows it
    read -r x y w h < <(widget_box "$1")
    border=$(((box[0] - 650) / 2))
    echo "$((box[2] + border + x + w / 2)) $((box[3] + box[1] - 550 - border + y + h / 2))"
}

# The colour at a point of weston's screen, as #RRGGBB.
colour_at() { import -window "$compositor" -crop "1x1+$1+$2" -depth 8 -format '#%[hex:p]' info:; }

# Clicks the close button of the title bar Qt draws: 20 pixels from the right edge of the
# window, 15 from its top.
click_close() {
    xdotool mousemove --window "$compositor" $((box[2] + box[0] - 20)) $((box[3] + 15)) click 1
}

# Moves the pointer to a point of weston's window and waits until weston has told the program
# that the pointer is over its window. Now and then weston sends the program nothing for a
# pointer that moves into its own window; it does once the pointer has left that window and
# come back.
pointer_entered() {
    grep -oE 'wl_pointer[@#][0-9]+\.(enter|leave)\(' "$work/protocol.log" | tail -n 1 | grep -q enter
}
# What to add to a failure's message if the program has ended meanwhile.
if_ended() {
    kill -0 "$app_pid" 2>/dev/null ||
        echo ": the program had ended; $(grep -m 1 -o 'error(.*' "$work/protocol.log")"
}
point_at() {
    for _ in $(seq 20); do
        xdotool mousemove --window "$compositor" "$1" "$2"
        for _ in $(seq 10); do pointer_entered && return 0; sleep 0.05; done
        xdotool mousemove 1270 1010 # outside weston's window
    done
    fail "weston never told the program that the pointer was over its window"
}

start_on_weston
# The last title sent is the one shown (Qt 6.8 sends one of its own first).
title=$(grep -oE 'xdg_toplevel[@#][0-9]+\.set_title\(.*\)' "$work/protocol.log" | tail -n 1)
[[ $title == *'.set_title("Motor Control Panel")' ]] ||
    fail "the title sent to weston is not the menu entry's name: $(grep set_title "$work/protocol.log")"
grep -q 'set_min_size(650, 550)' "$work/protocol.log" && grep -q 'set_max_size(650, 550)' \
    "$work/protocol.log" || fail "the window does not ask for a fixed 650x550"
# The title bar Qt draws shows that title: text in the middle of its 30 pixels.
title_pixels=$(import -window "$compositor" png:- |
    convert png:- -crop "256x30+$((box[2] + 200))+${box[3]}" +repage -fill black \
        -opaque "$window_background" -fill white +opaque black -format '%[fx:round(mean*w*h)]\n' info:)
[ "$title_pixels" -gt 100 ] || fail "the title bar drawn on weston is blank"
echo "on weston, titled \"Motor Control Panel\" (drawn in its title bar), fixed at 650x550"
# The title bar's maximise button (40 pixels from the window's right edge) leaves the window
# as it is, also when clicked again: weston would end a program whose maximised window does
# not fill the screen.
point_at $((box[2] + box[0] - 40)) $((box[3] + 15))
for click in 1 2; do
    xdotool click 1
    # Both requests of the click, each logged on its own line: waiting for the taking back
    # only, a busy machine found the second request not logged yet.
    for _ in $(seq 100); do
        [ "$(grep -c '\.set_maximized()' "$work/protocol.log")" -ge "$click" ] &&
            [ "$(grep -c 'unset_maximized()' "$work/protocol.log")" -ge "$click" ] && break
        kill -0 "$app_pid" 2>/dev/null || fail "click $click on its maximise button$(if_ended)"
        sleep 0.05
    done
    [ "$(grep -c '\.set_maximized()' "$work/protocol.log")" -ge "$click" ] ||
        fail "click $click on its maximise button was not passed on"
done
# A click on Stop is answered in sky blue, also after the click on maximise, which weston has
# then long answered.
read -r stop_x stop_y < <(widget_on_weston Stop)
point_at "$stop_x" "$stop_y"
xdotool click 1
expect_colours "$compositor" "$sky" '' "the click on Stop was not answered$(if_ended)"
read -r -a after < <(colour_box "$compositor" "$window_background")
[ "${after[0]}" = "${box[0]}" ] && [ "${after[1]}" = "${box[1]}" ] ||
    fail "the window changed size from ${box[0]}x${box[1]} to ${after[0]}x${after[1]}"
echo "a click on maximise left the window as it was; a click on Stop was answered in sky blue"
click_close
expect_ended_with_status_0 20 "within 2 s of its close button"

for close in $(seq 20); do
    start_on_weston
    # Every other time the window first settles, as a user's close a while later.
    if [ $((close % 2)) -eq 0 ]; then
        read -r stop_x stop_y < <(widget_on_weston Stop)
        for _ in $(seq 50); do
            [ "$(colour_at "$stop_x" "$stop_y")" != "$window_background" ] && break
            sleep 0.1
        done
        [ "$(colour_at "$stop_x" "$stop_y")" != "$window_background" ] ||
            fail "close $close: the window never painted its Stop button"
    fi
    click_close
    expect_ended_with_status_0 20 "within 2 s of its close button (close $close of 20)"
done
echo "closed 20 times, half right after the first frame: ended with status 0 within 2 s each time"

# Beside the Wayland display, an X display that refuses the program (its XAUTHORITY cookie is
# not there, as after a switch of session): the program runs on Wayland, and its error output,
# which carries failures only, stays empty.
echo "an X display that refuses access beside the Wayland display"
/usr/bin/python3 -c 'import os, struct, sys
name, cookie = b"MIT-MAGIC-COOKIE-1", os.urandom(16)
sys.stdout.buffer.write(struct.pack(">HH", 0xFFFF, 0) + struct.pack(">H", 0)
    + struct.pack(">H", len(name)) + name + struct.pack(">H", len(cookie)) + cookie)' \
    >"$work/cookies"
launch_xvfb -auth "$work/cookies" -noreset ||
    fail "the refusing Xvfb did not start: $(cat "$launched_log")"
refusing_pid=$launched_pid
env -u QT_QPA_PLATFORM -u XAUTHORITY HOME="$work" DISPLAY="$launched_display" \
    WAYLAND_DISPLAY=motor-test "$program" 2>"$work/err.log" &
app_pid=$!
for _ in $(seq 200); do
    read -r -a box < <(colour_box "$compositor" "$window_background")
    [ "${box[0]:-0}" -gt 650 ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "beside a refusing X display: ended: $(cat "$work/err.log")"
    sleep 0.05
done
[ "${box[0]:-0}" -gt 650 ] || fail "beside a refusing X display: no window showed on weston"
click_close
expect_ended_with_status_0 20 "within 2 s of its close button, beside a refusing X display"
kill "$refusing_pid"
[ ! -s "$work/err.log" ] || fail "beside a refusing X display: $(cat "$work/err.log")"
echo "  on Wayland, nothing on the error output"

# A laptop of 1920x1080 at 200%, as GNOME's default session on Wayland offers it: 960 by 540
# for the window and its title bar. The window, with the title bar Qt draws around it, takes
# a size that fits, and never fewer screen pixels than its own 650 by 550. (What it asks as its
# fixed size is the window's own on Qt 6.4 and includes the title bar on Qt 6.8; the window's
# geometry includes it on both.)
echo "a screen of 1920x1080 at 200%"
weston --backend=headless-backend.so --width=960 --height=540 --scale=2 --socket=motor-scaled \
    >"$work/scaled.log" 2>&1 &
scaled_pid=$!
wait_until 100 test -S "$XDG_RUNTIME_DIR/motor-scaled" ||
    fail "the scaled weston did not start: $(tail -n 3 "$work/scaled.log")"
WAYLAND_DISPLAY=motor-scaled QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" \
    2>"$work/scaled_protocol.log" &
app_pid=$!
wait_until 100 grep -q 'set_window_geometry(' "$work/scaled_protocol.log" || true
read -r _ _ scaled_w scaled_h < <(grep -oE 'set_window_geometry\([0-9]+, [0-9]+, [0-9]+, [0-9]+\)' \
    "$work/scaled_protocol.log" | tail -n 1 | tr -c '0-9\n' ' ')
[ -n "${scaled_h:-}" ] || fail "200%: the window told weston no geometry"
[ "$scaled_w" -le 960 ] && [ "$scaled_h" -le 540 ] ||
    fail "200%: the window and its title bar take ${scaled_w}x$scaled_h of a screen of 960x540"
[ $((scaled_w * 2)) -ge 650 ] && [ $((scaled_h * 2)) -ge 550 ] ||
    fail "200%: the window takes ${scaled_w}x$scaled_h, fewer screen pixels than 650x550"
kill "$app_pid" "$scaled_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "  the window and its title bar take ${scaled_w}x$scaled_h of 960x540"
