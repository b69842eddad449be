# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Shared by the scripts that drive the real program in Xvfb; source it, do not run it.
# Needs: Xvfb, xdotool, imagemagick's import and convert.

e2e_folder=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

# Texts, pictures or colours the tests expect, from the tables all tests read (tests/expected),
# one a line: expected KEY...
expected() {
    local tables=$e2e_folder/../expected
    /usr/bin/python3 -c 'import json, sys
table = {**json.load(open(sys.argv[1])), **json.load(open(sys.argv[2]))}
print("\n".join(table[key] for key in sys.argv[3:]))' "$tables/texts.json" "$tables/look.json" "$@"
}

# The colours the scripts check: the fills a test looks at, the window's background, the
# selection and the tone of an answer.
{ read -r forward_fill; read -r forward_hover_fill; read -r window_background; read -r selection
    read -r sky; } < <(expected forward_fill forward_hover_fill window_background selection \
    normal_tone)

fail() {
    echo "FAIL: $*"
    # Whether the X server itself was still there, and what it said, for the failures that
    # were seen to come with a display that could no longer be reached.
    if [ -n "${xvfb_pid:-}" ]; then
        kill -0 "$xvfb_pid" 2>/dev/null && echo "(Xvfb $DISPLAY still runs)" ||
            echo "(Xvfb $DISPLAY had ended)"
        [ -s "${xvfb_log:-}" ] && echo "Xvfb said: $(tail -n 5 "$xvfb_log")"
    fi
    exit 1
}

# Runs the command every tenth of a second until it succeeds, for up to TENTHS tenths of a
# second; the status is the command's last.
wait_until() { # tenths command...
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# Exits 77 (skip) unless every tool named is installed.
require_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed"
            exit 77
        fi
    done
}

# Scripts that start a private D-Bus session start it without DISPLAY (and give DISPLAY back to
# what runs in it): the accessibility bus's helpers then have no X connection that ending Xvfb
# could break, which they would report on the error output after the test is over.
#
# Starts an Xvfb of its own on a free display, with the arguments given, and waits up to 10 s
# until it serves: sets launched_display (":N"), launched_pid and launched_log (what the server
# wrote, in $work when there is one). Returns 1 if it did not start.
launch_xvfb() { # Xvfb-argument...
    local folder
    folder=$(mktemp -d)
    launched_log=$(mktemp "${work:-${TMPDIR:-/tmp}}/xvfb.XXXXXX")
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$folder/display" 2>"$launched_log" &
    launched_pid=$!
    wait_until 100 test -s "$folder/display" || { rm -rf "$folder"; return 1; }
    launched_display=":$(cat "$folder/display")"
    rm -rf "$folder"
}

# Starts Xvfb on a free display and exports DISPLAY; exits 77 (skip) if it cannot start.
# Kill $xvfb_pid when done.
start_xvfb() {
    # -noreset: an X server whose last client leaves resets and drops connections that arrive
    # meanwhile; the tests' xdotool calls come and go, and the program's start must not meet
    # such a reset (a desktop session always keeps clients; one case tests a bare server).
    if ! launch_xvfb -screen 0 "${1:-1024x768}x24" -noreset; then
        echo "SKIP: Xvfb could not start: $(cat "$launched_log")"
        exit 77
    fi
    xvfb_pid=$launched_pid
    xvfb_log=$launched_log
    export DISPLAY=$launched_display
}

# Prints the id of the first mapped window of a process once it is drawn (its background
# shows), or nothing after 20 seconds. First moves the pointer to the screen's far corner:
# the server keeps it where an earlier case clicked, and a button under it shows its hover
# colour, not the one a case looks for. Found by the process id its window carries, or else by
# the program's window class (each test's X server runs one program at a time): on a busy
# machine a shown window has been seen that xdotool did not find by its process id; a note on
# the error output says when.
visible_window_of() {
    local _ found width height
    read -r width height < <(xdotool getdisplaygeometry)
    xdotool mousemove "$((width - 1))" "$((height - 1))"
    for _ in $(seq 200); do
        found=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1) || true
        if [ -z "$found" ]; then
            found=$(xdotool search --onlyvisible --classname '^motor-control$' 2>/dev/null |
                head -n 1) || true
            [ -n "$found" ] && echo "note: window $found found by its class, not by process $1" >&2
        fi
        [ -n "$found" ] &&
            [ "$(count_colour "$found" "$window_background" 2>/dev/null)" -gt 0 ] 2>/dev/null &&
            { echo "$found"; return 0; }
        sleep 0.1
    done
}

# Why the window of process $1 never showed: whether the program still runs, the windows of its
# process, and its error output ($work/err.log).
why_no_window() {
    if kill -0 "$1" 2>/dev/null; then
        echo "the program runs; windows of its process:" \
            "$(xdotool search --pid "$1" 2>&1 | tr '\n' ' ')"
    else
        echo "the program had ended"
    fi
    echo "error output: $(cat "$work/err.log" 2>/dev/null)"
}

# Writes the window as a mask, white where it has the colour and black elsewhere, through
# convert's remaining arguments.
colour_mask() {
    local window=$1 colour=$2
    shift 2
    import -window "$window" png:- |
        convert png:- -fill black +opaque "$colour" -fill white -opaque "$colour" "$@"
}

# Counts the pixels of one colour in the window (in full: ImageMagick would write a million
# as 1e+06, which is no number to the shell).
count_colour() {
    colour_mask "$1" "$2" -precision 16 -format '%[fx:round(mean*w*h)]\n' info:
}

# Prints "WIDTH HEIGHT X Y" of the box around the pixels of one colour (0 0 0 0 when none).
colour_box() {
    local box
    box=$(colour_mask "$1" "$2" -format '%@\n' info: 2>/dev/null | tr 'x+' '  ')
    [ "$(count_colour "$1" "$2")" -gt 0 ] && echo "$box" || echo "0 0 0 0"
}

# Waits up to 5 seconds until the window shows a colour and, when a second one is given, no
# longer shows that one; fails with the message otherwise.
expect_colours() { # window present absent-or-empty message
    local _
    for _ in $(seq 50); do
        [ "$(count_colour "$1" "$2")" -gt 0 ] &&
            { [ -z "$3" ] || [ "$(count_colour "$1" "$3")" -eq 0 ]; } && return 0
        sleep 0.1
    done
    fail "$4"
}

# A scratch folder in $work and Xvfb, and on exit: the program in $app_pid, a helper in
# $helper_pid and Xvfb ended, the folder removed. Takes start_xvfb's screen size.
start_session() {
    work=$(mktemp -d)
    xvfb_pid=
    app_pid=
    helper_pid=
    trap end_session EXIT
    start_xvfb "$@"
    unset QT_QPA_PLATFORM
}

# A folder of its own for a private D-Bus session's sockets, in $work when there is one. The
# accessibility bus's launcher puts its socket at one path for every session of a user
# ($XDG_RUNTIME_DIR/at-spi/bus, else ~/.cache/at-spi/bus): two tests running at once took over
# each other's accessibility bus, and a program then never showed up on the one its test asked.
private_runtime_dir() {
    mktemp -d "${work:-${TMPDIR:-/tmp}}/runtime.XXXXXX"
}

# Runs a command in a private D-Bus session whose accessibility bus is switched on, the way a
# screen reader switches it on; the session's own chatter is kept off the error output.
with_accessibility_bus() {
    local runtime status=0
    runtime=$(private_runtime_dir)
    XDG_RUNTIME_DIR="$runtime" env -u DISPLAY dbus-run-session -- env DISPLAY="$DISPLAY" bash -c '
        set -e
        gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" \
            >/dev/null
        exec "$@"' -- "$@" 2> >(grep -vE '^(dbus-daemon\[|SpiRegistry daemon)' >&2) || status=$?
    rm -rf "$runtime"
    return "$status"
}

# Exits 77 (skip) unless what start_accessibility_bus and widget_box need is installed.
require_accessibility_tools() {
    require_tools dbus-daemon gdbus /usr/bin/python3
    /usr/bin/python3 -c 'import gi, Xlib; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        { echo "SKIP: python3-gi, gir1.2-atspi-2.0 or python3-xlib is not installed"; exit 77; }
}

# Starts a private D-Bus session for the rest of the script, its accessibility bus switched on
# as a screen reader switches it on, so that the programs started after it tell where their
# widgets are (widget_box). Needs $work; end_session ends it.
start_accessibility_bus() {
    local runtime
    runtime=$(private_runtime_dir)
    env -u DISPLAY XDG_RUNTIME_DIR="$runtime" dbus-daemon --session --fork \
        --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
    bus_pid=$(cat "$work/bus.pid")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    env -u DISPLAY XDG_RUNTIME_DIR="$runtime" gdbus call --session --dest org.a11y.Bus \
        --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Set \
        org.a11y.Status IsEnabled "<true>" >/dev/null
}

# A home of the test's own for IBus, which keeps its address and settings there, with its Japanese
# engine Anthy set to start in hiragana (its own default is Latin), in settings kept in a file of
# that home. IBus runs the engine with the first python3 on PATH, which must be Debian's, with its
# gi module. Needs $work.
use_ibus_home_with_anthy_in_hiragana() {
    export PATH="/usr/bin:$PATH" HOME="$work/home" GSETTINGS_BACKEND=keyfile
    mkdir -p "$HOME/.config/glib-2.0/settings"
    printf '[org/freedesktop/ibus/engine/anthy/common]\ninput-mode=0\n' \
        >"$HOME/.config/glib-2.0/settings/keyfile"
}

# Where a widget of the program in $app_pid is in its window $window (0: inside the window as
# the program knows it, all a Wayland client knows), as "X Y WIDTH HEIGHT",
# asked over the accessibility bus: a button by its label, "entry" or "picture".
widget_box() { /usr/bin/python3 "$e2e_folder/widget_place.py" "$app_pid" "$window" box "$1"; }

# Where the character at an offset of a widget's text is in the window, as widget_box says.
character_box() { # widget offset
    /usr/bin/python3 "$e2e_folder/widget_place.py" "$app_pid" "$window" character "$1" "$2"
}

# Prints "X Y", the middle of a widget (widget_box) in the window.
widget_centre() {
    local x y w h
    read -r x y w h < <(widget_box "$1")
    echo "$((x + w / 2)) $((y + h / 2))"
}

# The text the message line of the program in $app_pid shows.
message_text() { /usr/bin/python3 "$e2e_folder/widget_place.py" "$app_pid" "$window" message; }

# Waits up to SECONDS (10 unless given) until the message line no longer shows TEXT, or fails
# with the message. Sets $message to the text it shows then.
wait_for_message_change() { # text message [seconds]
    message=$(/usr/bin/python3 "$e2e_folder/widget_place.py" "$app_pid" "$window" changed \
        "$1" "${3:-10}") || fail "$2 (the message line still says \"$message\")"
}

# Waits up to SECONDS (10 unless given) until the message line shows TEXT, or fails with the
# message.
expect_message() { # text message [seconds]
    local shown
    shown=$(/usr/bin/python3 "$e2e_folder/widget_place.py" "$app_pid" "$window" shows \
        "$1" "${3:-10}") || fail "$2 (the message line says \"$shown\")"
}

# Whether a window manager runs: the root names a window that names itself, as the window
# manager's own does. A window manager that was ended can leave the root naming its window
# (mutter and xfwm4 do, once they have managed a window), and a script that took that for
# the next one's start would show its window before anyone manages it.
window_manager_runs() {
    local named
    named=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$named" ] &&
        xprop -id "$named" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -qF "window id # $named"
}

# Starts openbox as the window manager, as on a desktop (it takes part in every click: it
# focuses on a press), and waits up to 10 seconds until it manages windows. Needs $work.
start_window_manager() {
    HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    wait_until 100 window_manager_runs || fail "openbox did not start"
}

end_session() {
    for pid in "$app_pid" "$helper_pid" "${wm_pid:-}" "${bus_pid:-}" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    end_xvfb
    rm -rf "$work" "${xvfb_log:-}"
}

# Waits for Xvfb to end. An Xvfb still shutting down gives up its display number before it
# removes its socket, and so can remove the socket of the next test's server on that number.
end_xvfb() {
    [ -n "${xvfb_pid:-}" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
}

# Waits up to TENTHS tenths of a second for the program in $app_pid to end, and fails unless
# it ended with status 0; WHAT tells after what ("after its window was closed"). Sets
# $ended_ms to how long it took.
expect_ended_with_status_0() {
    local tenths=$1 what=$2 started status=0
    started=$(date +%s%N)
    for _ in $(seq "$tenths"); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "still running $((tenths / 10)).$((tenths % 10)) s $what"
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" -eq 0 ] || fail "exit status $status $what"
    ended_ms=$((($(date +%s%N) - started) / 1000000))
}
