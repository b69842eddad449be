#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# The real program under the window managers of the desktops users run, in Xvfb:
# - mutter, GNOME's, as X11 window manager: the launcher's feedback ends when the window shows,
#   for a GNOME startup id (which holds the menu entry's name, spaces and all) as for a plain
#   one, as mutter itself logs; and its title bar is drawn dark. From GNOME 49 on mutter is a
#   Wayland compositor alone, and manages X11 programs through the Xwayland it starts: these
#   run there on Xwayland's display;
# - KWin, KDE's, on X11 and as a Wayland compositor: its title bar is drawn dark; on X11 a
#   script's request for full screen leaves the window at 650 by 550;
# - mutter as a Wayland compositor: the launcher's X11-style id, which GNOME 43 hands over
#   there too, is passed on as the activation token that ends the feedback;
# - GNOME Shell itself, on X11 and nested as a Wayland compositor (from GNOME 49 on, which has
#   neither, headless on Wayland, typed into through mutter's remote desktop interface as GNOME's
#   remote desktop types): the program launched from its overview's search, as a user does,
#   ends the launch feedback when its window shows (where Debian builds GNOME Shell: not on
#   armel);
# - xfwm4, Xfce's: the same request, the same size;
# - KDE's desktop font set to 24 points: the buttons show their whole labels.
# Usage: desktops_under_xvfb.sh PROGRAM X_WINDOW_EVENTS_HELPER
set -euo pipefail
program=$(realpath "$1")
x_window_events=$(realpath "$2")
source "$(dirname "$0")/xvfb_lib.sh"
require_tools Xvfb xdotool xprop import convert mutter kwin_x11 kwin_wayland xfwm4 \
    dbus-run-session dbus-daemon
require_accessibility_tools
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland*.so' >/dev/null ||
    { echo "SKIP: qt6-wayland is not installed"; exit 77; }

start_session 1280x800
start_accessibility_bus
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# Starts a window manager or compositor in a D-Bus session of its own, with its log in
# $work/wm.log and the session's address in $work/wm.bus. It runs in a process group of its own,
# which end_wm ends whole: dbus-run-session alone would leave the window manager running.
start_in_a_session_of_its_own() { # command...
    rm -f "$work/wm.bus"
    HOME="$work" setsid env -u DBUS_SESSION_BUS_ADDRESS dbus-run-session -- \
        bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$0/wm.bus" && exec "$@"' "$work" "$@" \
        >"$work/wm.log" 2>&1 &
    wm_pid=$!
}

# The same for a window manager of this display, waiting up to 20 s until it manages windows.
start_wm() { # command...
    start_in_a_session_of_its_own "$@"
    wait_until 200 window_manager_runs ||
        fail "the window manager did not start: $(tail -n 5 "$work/wm.log")"
}

# The name of the window manager that runs, as it names itself.
window_manager_name() {
    local named
    named=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    xprop -id "$named" _NET_WM_NAME 2>/dev/null | sed -n 's/.* = //p'
}

# Until the window manager's own window is gone, the next one is not alone. xfwm4, told to end
# beside a busy machine, was seen still running after 5 s (twice in ten runs of the suite):
# it is then stopped. A compositor nested in this display is no window manager of it: it is
# waited for as the session's command.
end_wm() {
    kill -- "-$wm_pid" 2>/dev/null || true
    if ! wait_until 50 eval '! window_manager_runs'; then
        echo "note: $(window_manager_name) did not end in 5 s; stopped"
        kill -KILL -- "-$wm_pid" 2>/dev/null || true
        wait_until 50 eval '! window_manager_runs' ||
            fail "the window manager did not end: $(window_manager_name) runs; $(tail -n 5 "$work/wm.log")"
    fi
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
}

start_program() { # what [VARIABLE=value...]
    local what=$1
    shift
    env "$@" "$program" 2>"$work/err.log" &
    app_pid=$!
    window=$(visible_window_of "$app_pid")
    [ -n "$window" ] || fail "$what: no window; $(why_no_window "$app_pid")"
}

end_program() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

# mutter logs each launch it is told of and each it sees end.
if mutter --help 2>&1 | grep -q -- --x11; then
    mutter_x11=X11
    start_wm env MUTTER_VERBOSE=1 MUTTER_DEBUG=startup mutter --x11 --replace --sm-disable
else
    # Xwayland's display, and the key to it mutter keeps, stand in for Xvfb's until end_wm.
    mutter_x11=Xwayland
    start_in_a_session_of_its_own env -u DISPLAY MUTTER_VERBOSE=1 MUTTER_DEBUG=startup \
        mutter --wayland --headless --virtual-monitor 1280x800 --wayland-display=motor-xwayland
    wait_until 200 grep -q 'Using public X11 display :' "$work/wm.log" ||
        fail "mutter did not start Xwayland: $(tail -n 5 "$work/wm.log")"
    xvfb_display=$DISPLAY
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\),.*/\1/p' "$work/wm.log" | head -n 1)
    XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n 1) ||
        fail "mutter keeps no key to Xwayland's display in $XDG_RUNTIME_DIR"
    export DISPLAY XAUTHORITY
    wait_until 200 window_manager_runs ||
        fail "mutter does not manage Xwayland's windows: $(tail -n 5 "$work/wm.log")"
fi
# The ids carry no _TIME: mutter would take that time as the launch's, and end a launch long
# past its 15 s on its own.
for id in "gnome-shell/Motor Control Panel/4242-0-test" "xfce4-appfinder-4243-test"; do
    echo "launched with the startup id \"$id\", under mutter on $mutter_x11"
    "$x_window_events" startup "new: ID=\"$id\" NAME=\"Motor Control Panel\" SCREEN=0"
    wait_until 100 grep -qF "Received startup initiated for $id" "$work/wm.log" ||
        fail "mutter did not take the launcher's message: $(grep STARTUP "$work/wm.log" | tail -n 3)"
    start_program "launched by id" DESKTOP_STARTUP_ID="$id"
    wait_until 50 grep -qF "Received startup completed for $id" "$work/wm.log" &&
        ! grep -qF "Timed out sequence $id" "$work/wm.log" ||
        fail "the window showed, and mutter still waits for the launch to end:" \
            "$(grep STARTUP "$work/wm.log" | tail -n 3)"
    echo "  mutter saw the launch end"
    end_program
done

# The luminance, of 255, of the title bar over the program's window: at a point of its left part
# clear of the icon and the title, 80 pixels in and 12 above the window. mutter zooms a window
# in as it maps: looked at once the window's own top left shows its background where it
# belongs, and the title bar's point reads the same twice.
title_bar_luminance() {
    local left top corner seen bar=
    # Where the window itself begins on the screen, inside the frame drawn around it.
    left=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    top=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    for _ in $(seq 50); do
        corner=$(import -window root -crop "1x1+$((left + 2))+$((top + 2))" -depth 8 -format '#%[hex:p]' info:)
        seen=$(import -window root -crop "1x1+$((left + 80))+$((top - 12))" -depth 8 \
            -format '%[fx:round(255*luminance)]' info:)
        [ "$corner" = "$window_background" ] && [ "$seen" = "$bar" ] && break
        bar=$seen
        sleep 0.1
    done
    echo "$bar"
}

echo "the title bar under mutter on $mutter_x11"
start_program "title bar"
xprop -id "$window" _GTK_THEME_VARIANT | grep -q '= "dark"' ||
    fail "the window does not ask for a dark title bar: $(xprop -id "$window" _GTK_THEME_VARIANT)"
# From mutter 44 on (Debian 13 has 48) a helper of mutter's draws the title bars, all in the
# desktop's own colour scheme, whatever a window asks.
mutter_major=$(mutter --version | sed -n 's/^mutter \([0-9]*\).*/\1/p')
if [ "${mutter_major:-0}" -le 43 ]; then
    bar=$(title_bar_luminance)
    [ "$bar" -lt 96 ] ||
        fail "mutter draws a light title bar (luminance $bar of 255) over the dark window"
    echo "  dark (luminance $bar of 255)"
else
    echo "  asked for dark; mutter $mutter_major draws it in the desktop's scheme"
fi
end_program
end_wm
if [ "$mutter_x11" = Xwayland ]; then
    export DISPLAY=$xvfb_display
    unset XAUTHORITY
fi

# Asks the window manager, as a script does, to put the window in full screen, and requires it
# back at its own size within 5 s.
stays_out_of_full_screen() { # name of the window manager
    "$x_window_events" add-state "$window" _NET_WM_STATE_FULLSCREEN
    # A window manager takes requests in the order they come: once it has kept the window out
    # of the task bar, asked next, it has answered the request for full screen.
    "$x_window_events" add-state "$window" _NET_WM_STATE_SKIP_TASKBAR
    wait_until 50 eval 'wm_state | grep -q _NET_WM_STATE_SKIP_TASKBAR' ||
        fail "$1 did not answer the requests: $(wm_state)"
    wait_until 50 eval '[ "$(window_size)" = 650x550 ] && ! wm_state | grep -q FULLSCREEN' ||
        fail "$1: after a request for full screen the window is $(window_size): $(wm_state)"
    echo "  stays 650x550"
}
wm_state() { xprop -id "$window" _NET_WM_STATE; }
window_size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }

# KWin takes the window's colour scheme from the file it names, the one Breeze's own title bars
# come with: a fresh home has KWin's light default.
echo "the title bar under KWin on X11"
start_wm env KWIN_COMPOSE=N kwin_x11 --replace
start_program "title bar under KWin"
scheme=$(xprop -id "$window" _KDE_NET_WM_COLOR_SCHEME)
[[ $scheme == *'= "/usr/share/color-schemes/BreezeDark.colors"' ]] ||
    fail "the window does not name Breeze Dark to KWin: $scheme"
bar=$(title_bar_luminance)
[ "$bar" -lt 96 ] || fail "KWin draws a light title bar (luminance $bar of 255) over the dark window"
echo "  dark (luminance $bar of 255)"
echo "a script asks KWin on X11 for full screen"
stays_out_of_full_screen KWin
end_program
end_wm

echo "a script asks xfwm4 for full screen"
start_wm xfwm4 --replace
start_program "full screen"
stays_out_of_full_screen xfwm4
end_program

# Where a label is cut, its letters run to the ends of the button; whole, a space is left
# on either side. Looked at along the middle rows of Move forward, where its fill meets the
# window's background sharply.
echo "a desktop font of 24 points, set in KDE"
mkdir -p "$work/kde/.config"
printf '[General]\nfont=DejaVu Sans,24,-1,5,50,0,0,0,0,0\n' >"$work/kde/.config/kdeglobals"
start_program "a KDE font of 24 points" HOME="$work/kde" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
read -r x y w h < <(widget_box "Move forward")
[ "$h" -gt 32 ] || fail "a KDE font of 24 points: Move forward is $h pixels high, the font was not taken"
read -r label_w _ label_x _ < <(import -window "$window" -crop "$((w - 4))x5+$((x + 2))+$((y + h / 2 - 2))" \
    +repage png:- | convert png:- -fuzz 10% -fill black -opaque "$forward_fill" \
    -opaque "$window_background" -fill white +opaque black -format '%@\n' info: | tr 'x+' '  ')
[ "$label_x" -ge 6 ] && [ $((label_x + label_w)) -le $((w - 4 - 6)) ] ||
    fail "a KDE font of 24 points: the label of Move forward runs to its ends (${label_w} of $w pixels)"
echo "  Move forward shows its whole label: ${label_w} pixels in a button of $w"
end_program
end_wm

echo "the title bar under KWin on Wayland"
# KWin's compositor, drawing into a window of this X display. A copy of it runs: the installed
# one carries a file capability that a sandbox may refuse, and KWin's own platform plugin
# starts only in a program named kwin_wayland.
mkdir "$work/kwin"
cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
start_in_a_session_of_its_own env KWIN_COMPOSE=Q "$work/kwin/kwin_wayland" \
    --x11-display "$DISPLAY" --socket motor-kwin --width 900 --height 700
wait_until 200 test -S "$XDG_RUNTIME_DIR/motor-kwin" ||
    fail "KWin on Wayland did not start: $(tail -n 5 "$work/wm.log")"
env -u DISPLAY WAYLAND_DISPLAY=motor-kwin QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    "$program" 2>"$work/protocol.log" &
app_pid=$!
wait_until 100 grep -q '\.set_palette(' "$work/protocol.log" || true
grep -qF '.set_palette("/usr/share/color-schemes/BreezeDark.colors")' "$work/protocol.log" ||
    fail "the window does not name Breeze Dark to KWin: $(grep -m 3 palette "$work/protocol.log")"
# Above the window's own background, once the title bar's point reads the same twice.
bar=
for _ in $(seq 50); do
    read -r width _ left top < <(colour_box root "$window_background")
    if [ "$width" -gt 80 ] && [ "$top" -gt 12 ]; then
        seen=$(import -window root -crop "1x1+$((left + 80))+$((top - 12))" -depth 8 \
            -format '%[fx:round(255*luminance)]' info: 2>/dev/null) || seen=
        [ -n "$seen" ] && [ "$seen" = "$bar" ] && break
        bar=$seen
    fi
    sleep 0.1
done
[ -n "$bar" ] || fail "no window under KWin on Wayland: $(tail -n 3 "$work/wm.log")"
[ "$bar" -lt 96 ] || fail "KWin draws a light title bar (luminance $bar of 255) over the dark window"
echo "  dark (luminance $bar of 255)"
end_program
end_wm

echo "launched by GNOME on Wayland, as a client of mutter"
id="gnome-shell/Motor Control Panel/4244-0-test_TIME0"
start_in_a_session_of_its_own env -u DISPLAY mutter --wayland --headless --no-x11 \
    --virtual-monitor 1024x768 --wayland-display=motor-desktop
wait_until 200 test -S "$XDG_RUNTIME_DIR/motor-desktop" || fail "mutter on Wayland did not start: $(tail -n 5 "$work/wm.log")"
env -u DISPLAY WAYLAND_DISPLAY=motor-desktop QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    DESKTOP_STARTUP_ID="$id" "$program" 2>"$work/protocol.log" &
app_pid=$!
wait_until 100 grep -q 'xdg_activation_v1[@#][0-9]*\.activate(' "$work/protocol.log" || true
grep -qF ".activate(\"$id\"," "$work/protocol.log" ||
    fail "the launcher's id was not passed on to mutter: $(grep -m 3 -E 'activat|startup' "$work/protocol.log")"
echo "  passed on to mutter as the activation token"
end_program
end_wm

# Debian builds no GNOME Shell for armel, nor asks for it there: the test ends here, and says so.
if ! command -v gnome-shell >/dev/null; then
    echo "Not launched from GNOME Shell's overview: GNOME Shell is not installed"
    exit 0
fi

# GNOME Shell needs a system bus: one of the test's own, which lets everything. Its launcher
# starts the program through a menu entry in its home, by way of a script that notes the
# program's process id.
cat >"$work/system-bus.conf" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
  "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system-bus</listen>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
BUS
dbus-daemon --config-file="$work/system-bus.conf" --fork --print-address=3 --print-pid=4 \
    3>/dev/null 4>"$work/system-bus.pid"
system_bus_pid=$(cat "$work/system-bus.pid")
# A failure leaves the window manager's whole group behind unless it is ended here too.
trap 'kill "$system_bus_pid" 2>/dev/null || true
    [ -z "${wm_pid:-}" ] || kill -KILL -- "-$wm_pid" 2>/dev/null || true
    end_session' EXIT
printf '#!/bin/sh\necho $$ >"%s/launched.pid"\nexec "%s"\n' "$work" "$program" >"$work/launch"
chmod +x "$work/launch"
mkdir -p "$work/.local/share/applications"
sed "s|^Exec=.*|Exec=$work/launch|" "$(dirname "$0")/../../desktop/io.github.motorcontrol.MotorControl.desktop" \
    >"$work/.local/share/applications/io.github.motorcontrol.MotorControl.desktop"

# Types the menu entry's name into the overview's search, which GNOME Shell shows at start, and
# presses Enter as a hand does once the entry shows among the results: again after a second
# while the launcher has not started it, and the name again every five. mutter's log names the launch's startup id. The keys go
# in through the X display (GNOME Shell on X11, or nested in it), or through mutter's remote
# desktop interface (headless).
keys_into_the_shell() { # type:TEXT | key
    if [ "$shell_keys" = x11 ]; then
        if [[ $1 == type:* ]]; then xdotool type --delay 60 "${1#type:}"; else xdotool key "$1"; fi
    else
        DBUS_SESSION_BUS_ADDRESS=$(cat "$work/wm.bus") /usr/bin/python3 \
            "$(dirname "$0")/remote_desktop_keys.py" "$1"
    fi
}

launch_from_the_overview() {
    local id= attempt
    rm -f "$work/launched.pid"
    for attempt in $(seq 20); do
        # The name typed again every fifth second: typed before the search took keys (once,
        # nested, beside the suite's other stages), it was lost.
        if [ $((attempt % 5)) -eq 1 ]; then
            keys_into_the_shell ctrl+a
            keys_into_the_shell "type:Motor Control"
        fi
        keys_into_the_shell Return
        wait_until 10 grep -q 'Received startup initiated for' "$work/wm.log" && break
    done
    id=$(sed -n 's/.*Received startup initiated for \(.*\) wmclass.*/\1/p' "$work/wm.log" | head -n 1)
    [ -n "$id" ] || fail "GNOME Shell's search did not launch the program: $(grep -c . "$work/wm.log") lines logged"
    wait_until 100 test -s "$work/launched.pid" || fail "GNOME Shell launched nothing for $id"
    app_pid=$(cat "$work/launched.pid")
    [[ $id == gnome-shell/* ]] || fail "GNOME Shell's launcher gave the id \"$id\""
    echo "  launched with the startup id \"$id\""
    wait_until 100 grep -qF "Received startup completed for $id" "$work/wm.log" &&
        ! grep -qF "Timed out sequence $id" "$work/wm.log" ||
        fail "the window showed, and GNOME Shell still waits for the launch to end:" \
            "$(grep STARTUP "$work/wm.log" | tail -n 3)"
    echo "  GNOME Shell saw the launch end"
}

# The program GNOME Shell started is not the test's child: it is waited for until it is gone.
end_launched_program() {
    kill "$app_pid" 2>/dev/null || true
    wait_until 50 eval '! kill -0 "$app_pid" 2>/dev/null' || kill -KILL "$app_pid" 2>/dev/null || true
    app_pid=
}

gnome_shell=(env DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system-bus" MUTTER_VERBOSE=1
    MUTTER_DEBUG=startup gnome-shell)
# GNOME Shell took more than 30 s to start, twice at once, beside the suite's other stages and
# stress-ng on 13 processors: it is given a minute.
if gnome-shell --help 2>&1 | grep -q -- --x11; then
    shell_keys=x11
    echo "launched from GNOME Shell's overview on X11"
    start_wm "${gnome_shell[@]}" --sm-disable --x11 --replace
    wait_until 600 grep -q 'GNOME Shell started' "$work/wm.log" ||
        fail "GNOME Shell did not start: $(grep -v Message "$work/wm.log" | tail -n 3)"
    launch_from_the_overview
    end_launched_program
    end_wm

    # Nested, GNOME Shell draws its screen into a window of this X display and takes the keys
    # typed there. Its clients see a Wayland session, as they do under GNOME's display manager.
    echo "launched from GNOME Shell's overview on Wayland, nested"
    start_in_a_session_of_its_own env XDG_SESSION_TYPE=wayland "${gnome_shell[@]}" --sm-disable \
        --nested --wayland
    wait_until 600 grep -q 'GNOME Shell started' "$work/wm.log" ||
        fail "GNOME Shell on Wayland did not start: $(grep -v Message "$work/wm.log" | tail -n 3)"
    xdotool mousemove 200 200 # over its window, which has the keys then
else
    # GNOME 49 on has no X11 session and nests only through its development kit, which shows
    # the screen by way of PipeWire: GNOME Shell runs headless, as for a remote desktop.
    shell_keys=remote-desktop
    echo "launched from GNOME Shell's overview on Wayland, headless"
    start_in_a_session_of_its_own env -u DISPLAY XDG_SESSION_TYPE=wayland "${gnome_shell[@]}" \
        --wayland --headless --virtual-monitor 1280x800
    wait_until 600 grep -q 'GNOME Shell started' "$work/wm.log" ||
        fail "GNOME Shell on Wayland did not start: $(grep -v Message "$work/wm.log" | tail -n 3)"
fi
launch_from_the_overview
grep -q "STARTUP: Applying startup props to W" "$work/wm.log" ||
    fail "the program did not show as GNOME Shell's Wayland client"
end_launched_program
end_wm
