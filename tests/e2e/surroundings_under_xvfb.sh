#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# The real program in a real X server, started the way careless launchers start programs:
# standard output a pipe nobody reads or closed, standard error closed, a named pipe or a
# terminal in place of a picture, and its window destroyed by another X client. In each case
# it neither hangs nor dies, and reports what failed where it can. Without a display it says
# so in one line, also when the Wayland display it is given is not there, and so it does when
# too few open files are allowed; as the only client of an X server it starts; the toolkit's
# options on the command line change nothing; Qt's own warnings reach the error output only
# when QT_LOGGING_RULES asks; nothing is kept between runs. SIGTERM, SIGINT and SIGHUP end it at
# once, idle or during a wait. Closing the window while a huge picture is read ends it at once
# too, and so does closing it while a read hangs in its system call.
# Usage: surroundings_under_xvfb.sh PROGRAM X_WINDOW_EVENTS_HELPER WRITE_HUGE_PNG_HELPER
#        STUCK_READ_LIBRARY
set -euo pipefail
program=$(realpath "$1")
x_window_events=$(realpath "$2")
write_huge_png=$(realpath "$3")
stuck_read=$(realpath "$4")
source "$(dirname "$0")/xvfb_lib.sh"
require_tools Xvfb xdotool import convert
require_accessibility_tools

start_session
start_accessibility_bus
idle_picture=$(expected idle_picture)
forward_picture=$(expected forward_picture)

# A copy of the program with its own pictures, so that a case can break one of them.
fresh_copy() {
    rm -rf "$work/app"
    mkdir -p "$work/app"
    cp "$program" "$work/app/"
    cp -r "$(dirname "$program")/Images" "$work/app/"
    echo "$work/app/$(basename "$program")"
}

# Waits for the window of $app_pid; sets $window, or fails saying why none showed.
find_window() {
    window=$(visible_window_of "$app_pid")
    [ -n "$window" ] || fail "$1: no window mapped; $(why_no_window "$app_pid")"
}

# Clicks the middle of a widget, found as a screen reader finds it (widget_box).
click_widget() {
    local x y
    read -r x y < <(widget_centre "$1")
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

# The window still answers: "Stop" puts sky-blue text on the message line.
expect_answering() {
    [ "$(count_colour "$window" "$sky")" -eq 0 ] || fail "$1: sky blue before Stop was pressed"
    click_widget Stop
    expect_colours "$window" "$sky" '' "$1: the window no longer answers"
    kill -0 "$app_pid" 2>/dev/null || fail "$1: the program ended"
}

# Waits up to 5 seconds for a line matching the pattern in the error output; fails otherwise.
expect_reported() { # pattern message
    for _ in $(seq 50); do
        grep -q "$1" "$work/err.log" && return 0
        sleep 0.1
    done
    fail "$2: $(cat "$work/err.log")"
}

# Whether the program has a file open whose path matches the pattern.
has_open() { ls -l "/proc/$app_pid/fd" 2>/dev/null | grep -q "$1"; }

# Waits up to 5 seconds until the program has a file open whose path matches the pattern.
expect_reading() { # pattern message
    for _ in $(seq 50); do
        has_open "$1" && return 0
        sleep 0.1
    done
    fail "$2"
}

end_app() {
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}

# No X server, no Wayland compositor, or neither, as each platform Qt may take sees it.
mkdir "$work/runtime" && chmod 700 "$work/runtime"
for case in "no display at all|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" \
    "a Wayland display that is not there|-u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-77" \
    "the Wayland platform without a compositor|-u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland"; do
    what=${case%%|*}
    echo "$what"
    copy=$(fresh_copy)
    status=0
    # shellcheck disable=SC2086 # the case's words are env's arguments
    env ${case#*|} XDG_RUNTIME_DIR="$work/runtime" timeout 20 "$copy" 2>"$work/err.log" ||
        status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1: $(cat "$work/err.log")"
    [ "$(wc -l <"$work/err.log")" -eq 1 ] &&
        grep -q '^motor-control: cannot open the display: ' "$work/err.log" ||
        fail "$what: not one plain line: $(cat "$work/err.log")"
    echo "  exit status 1: $(cat "$work/err.log")"
done

# Too few files allowed to open: one line and status 1 when even the hard limit is too low;
# a low soft limit under a higher hard one is raised, and the program runs.
echo "ulimit -n 6"
copy=$(fresh_copy)
status=0
(ulimit -n 6 && exec timeout 20 "$copy") 2>"$work/err.log" || status=$?
[ "$status" -eq 1 ] || fail "ulimit -n 6: exit status $status, not 1: $(cat "$work/err.log")"
[ "$(wc -l <"$work/err.log")" -eq 1 ] && grep -q '^motor-control: cannot start: ' "$work/err.log" ||
    fail "ulimit -n 6: not one plain line: $(cat "$work/err.log")"
echo "  exit status 1: $(cat "$work/err.log")"
echo "ulimit -S -n 6 under a higher hard limit"
copy=$(fresh_copy)
(ulimit -S -n 6 && exec "$copy") 2>"$work/err.log" &
app_pid=$!
find_window "a low soft limit"
expect_answering "a low soft limit"
end_app
echo "  raised, and the window answers"

# An X server resets when its last client leaves and drops a connection that arrives
# meanwhile; the program's check of the display must not be that last client before Qt
# connects (the tests' own servers do not reset, see start_xvfb).
echo "the only client of an X server that resets"
copy=$(fresh_copy)
Xvfb -displayfd 3 -nolisten tcp -audit 4 3>"$work/bare_display" 2>"$work/bare.log" &
helper_pid=$!
for _ in $(seq 100); do
    [ -s "$work/bare_display" ] && break
    sleep 0.1
done
[ -s "$work/bare_display" ] || fail "the resetting Xvfb did not start: $(cat "$work/bare.log")"
DISPLAY=":$(cat "$work/bare_display")" "$copy" 2>"$work/err.log" &
app_pid=$!
for _ in $(seq 200); do
    grep -q ' disconnected' "$work/bare.log" && break
    sleep 0.1
done
connected_before=$(sed -n '/ disconnected/q;/ connected from/p' "$work/bare.log" | wc -l)
[ "$connected_before" -ge 2 ] ||
    fail "the X server was left without clients while the program started:" \
        "$(grep AUDIT "$work/bare.log"); error output: $(cat "$work/err.log")"
kill -0 "$app_pid" || fail "the only client of a resetting X server: it ended: $(cat "$work/err.log")"
end_app
kill "$helper_pid"
wait "$helper_pid" || true
helper_pid=
echo "  Qt connected before the display check let go"

# The toolkit never sees the command line: these would put the window offscreen, give it a
# title, mirror its layout and restyle it. Qt warns of a style it does not have (and Qt 6.4 of a
# session without XDG_RUNTIME_DIR), on the error output only when asked (below).
echo "toolkit options on the command line, and a session without XDG_RUNTIME_DIR"
copy=$(fresh_copy)
echo 'QWidget { background: red; }' >"$work/red.qss"
env -u XDG_RUNTIME_DIR QT_STYLE_OVERRIDE=no-such-style \
    "$copy" -platform offscreen -qwindowtitle Options -reverse -stylesheet "$work/red.qss" \
    2>"$work/err.log" &
app_pid=$!
find_window "options ignored"
[ "$(xdotool getwindowname "$window")" != Options ] || fail "options ignored: -qwindowtitle obeyed"
[ "$(count_colour "$window" '#FF0000')" -eq 0 ] || fail "options ignored: -stylesheet obeyed"
expect_answering "options ignored"
# The row starts at the left, "Move forward" second, as without -reverse.
read -r forward_x _ < <(widget_centre "Move forward")
[ "$forward_x" -lt 325 ] || fail "options ignored: the button row is mirrored"
"$x_window_events" close "$window"
expect_ended_with_status_0 100 "after its window was closed"
# Only failure reports go to the error output, and nothing failed.
[ ! -s "$work/err.log" ] || fail "a normal session wrote to the error output: $(cat "$work/err.log")"
echo "  options ignored, nothing on the error output"

# A delay set in one run is gone in the next, and the program leaves nothing in an empty home
# folder. Asked for by QT_LOGGING_RULES, Qt's own warnings reach the error output (here that it
# has no style of the name QT_STYLE_OVERRIDE gives).
echo "nothing kept between runs, and Qt's warnings when QT_LOGGING_RULES asks for them"
mkdir "$work/home"
in_empty_home() {
    env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
        -u XDG_STATE_HOME HOME="$work/home" QT_LOGGING_RULES='qt.*.debug=false' \
        QT_STYLE_OVERRIDE=no-such-style "$@" \
        2>"$work/err.log" &
    app_pid=$!
    find_window "in an empty home folder"
}
in_empty_home "$copy"
click_widget entry
xdotool type 600
click_widget "Set timer"
expect_colours "$window" "$sky" '' "in an empty home folder: the delay was not set"
"$x_window_events" close "$window"
expect_ended_with_status_0 100 "after its window was closed"
grep -q "invalid style override 'no-such-style'" "$work/err.log" ||
    fail "QT_LOGGING_RULES set: Qt's warning not on the error output: $(cat "$work/err.log")"
# The font library keeps a cache of its own in the home where the system's is stale (as in a
# build daemon's fresh root): that is not the program's.
left=$(find "$work/home" -mindepth 1 -not -path "$work/home/.cache" \
    -not -path "$work/home/.cache/fontconfig" -not -path "$work/home/.cache/fontconfig/*")
[ -z "$left" ] || fail "the program left files in the home folder: $left"
in_empty_home "$copy"
click_widget "Move forward"
expect_colours "$window" "$sky" '' "a delay of 600 s set in the run before was kept"
end_app
echo "  nothing kept, Qt's warning shown"

echo "a program folder whose name is not UTF-8, started from a folder holding a decoy Images/"
odd="$work/caf"$'\xe9'
mkdir -p "$odd" "$work/decoy/Images"
cp "$program" "$odd/"
cp -r "$(dirname "$program")/Images" "$odd/"
for picture in "$idle_picture" "$forward_picture" "$(expected reverse_picture)"; do
    convert -size 400x400 xc:red "$work/decoy/$picture"
done
(cd "$work/decoy" && exec "$odd/$(basename "$program")") 2>"$work/err.log" &
app_pid=$!
find_window "folder not UTF-8"
[ "$(count_colour "$window" '#FF0000')" -eq 0 ] || fail "folder not UTF-8: the decoy picture is shown"
rm "$odd/$forward_picture"
click_widget "Move forward"
expect_colours "$window" "$sky" '' "folder not UTF-8: Move forward not answered"
for _ in $(seq 50); do
    grep -q -F "caf\\xE9/$forward_picture: No such file" "$work/err.log" && break
    sleep 0.1
done
grep -q -F "caf\\xE9/$forward_picture: No such file" "$work/err.log" ||
    fail "folder not UTF-8: the failure does not name the file readably: $(cat "$work/err.log")"
end_app
echo "  pictures from its own folder; reported: $(cat "$work/err.log")"

echo "standard output is a pipe whose reader has gone"
copy=$(fresh_copy)
exec 5> >(true)
reader_pid=$!
"$copy" >&5 2>"$work/err.log" &
app_pid=$!
exec 5>&-
find_window "broken pipe"
for _ in $(seq 50); do kill -0 "$reader_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$reader_pid" 2>/dev/null && fail "broken pipe: the pipe's reader never ended"
click_widget "Set timer"
expect_reported "cannot write \"$(expected input_empty)\" to standard output: Broken pipe" \
    "broken pipe: not reported"
expect_answering "broken pipe"
end_app
echo "  survived, reported: $(grep -F "$(expected input_empty)" "$work/err.log")"

for closed in "standard output" "standard error"; do
    echo "started with $closed closed"
    copy=$(fresh_copy)
    rm "$work/app/$forward_picture" # a failure to report on the closed stream
    if [ "$closed" = "standard output" ]; then
        "$copy" >&- 2>"$work/err.log" &
    else
        "$copy" 2>&- &
    fi
    app_pid=$!
    find_window "$closed closed"
    click_widget "Set timer" # "Input is empty" to a closed standard output
    # The forward picture is missing: the failure goes to a closed standard error.
    click_widget "Move forward"
    expect_colours "$window" "$sky" '' "$closed closed: Move forward not answered"
    kill -0 "$app_pid" 2>/dev/null || fail "$closed closed: the program ended"
    end_app
    echo "  the window answered throughout"
done

for kind in "named pipe" "link to /dev/stdin"; do
    echo "start-up with a $kind in place of the idle picture"
    copy=$(fresh_copy)
    rm "$work/app/$idle_picture"
    if [ "$kind" = "named pipe" ]; then
        mkfifo "$work/app/$idle_picture"
    else
        ln -s /dev/stdin "$work/app/$idle_picture"
    fi
    # Standard input a pipe that never has anything to read: opening or reading it would hang.
    rm -f "$work/silent"
    mkfifo "$work/silent"
    exec 4<>"$work/silent"
    status=0
    timeout 20 "$copy" 2>"$work/err.log" <&4 || status=$?
    exec 4<&-
    if [ "$status" -eq 124 ]; then
        fail "$kind: start-up hung"
    fi
    [ "$status" -eq 1 ] || fail "$kind: exit status $status, not 1"
    grep -q "$idle_picture: it is a .*, not a file" "$work/err.log" ||
        fail "$kind: not reported as such: $(cat "$work/err.log")"
    echo "  exit status 1 at once: $(cat "$work/err.log")"
done

echo "a named pipe in place of the forward picture while the program runs"
copy=$(fresh_copy)
"$copy" 2>"$work/err.log" &
app_pid=$!
find_window "named pipe during a run"
rm "$work/app/$forward_picture"
mkfifo "$work/app/$forward_picture"
click_widget "Move forward"
expect_colours "$window" "$sky" '' "named pipe during a run: no answer"
expect_reported "$forward_picture: it is a named pipe, not a file" \
    "named pipe during a run: not reported"
end_app
echo "  answered, reported: $(cat "$work/err.log")"

echo "the window destroyed by another X client"
copy=$(fresh_copy)
"$copy" 2>"$work/err.log" &
app_pid=$!
find_window "destroyed window"
xdotool windowclose "$window"
expect_ended_with_status_0 100 "after its window was destroyed"
echo "  ended with status 0"

# SIGTERM, SIGINT and SIGHUP end the program at once, idle or during a long wait.
for signal in TERM INT HUP; do
    for moment in idle waiting; do
        copy=$(fresh_copy)
        # A script's background job starts with SIGINT ignored; a terminal's does not.
        env --default-signal=INT "$copy" 2>"$work/err.log" &
        app_pid=$!
        find_window "SIG$signal"
        if [ "$moment" = waiting ]; then
            click_widget entry
            xdotool type 600
            click_widget "Set timer"
            expect_colours "$window" "$sky" '' "SIG$signal: the delay was not set"
            click_widget "Move forward"
            # Nothing shows that the start's wait has begun; should the signal come first,
            # the program is ended idle, which this test also requires to be prompt.
            sleep 0.3
        fi
        kill -s "$signal" "$app_pid"
        for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$app_pid" 2>/dev/null && fail "SIG$signal while $moment: still running after 5 s"
        wait "$app_pid" 2>/dev/null || true
        app_pid=
    done
    echo "SIG$signal ends the program at once, idle and during a wait"
done

echo "closing the window while a 40000 by 40000 picture is read"
copy=$(fresh_copy)
"$write_huge_png" "$work/app/$forward_picture" 40000
# First a whole read, timed by how long the file stays open: a close that waited for the read
# would take about as long on this machine, under its load, with this build.
"$copy" 2>"$work/err.log" &
app_pid=$!
find_window "a whole read"
click_widget "Move forward"
expect_reading "$forward_picture" "a whole read: the read never began"
read_began=$(date +%s%N)
for _ in $(seq 1200); do
    has_open "$forward_picture" || break
    sleep 0.05
done
whole_read_ms=$((($(date +%s%N) - read_began) / 1000000))
end_app
"$copy" 2>"$work/err.log" &
app_pid=$!
find_window "closing during a read"
click_widget "Move forward"
expect_reading "$forward_picture" "closing during a read: the read never began"
kill -0 "$app_pid" 2>/dev/null || fail "closing during a read: the program ended before the close"
"$x_window_events" close "$window"
# Within half a whole read. Measured 70 to 170 ms against reads of 1.1 s on an idle machine;
# beside stress-ng --cpu 2 --io 2 with the sanitizers, 0.4 to 2.5 s against 8 s.
expect_ended_with_status_0 $((whole_read_ms / 200)) "after its window was closed during a read"
echo "  ended with status 0 after $ended_ms ms (a whole read: $whole_read_ms ms)"

echo "closing the window while a read hangs in its system call"
copy=$(fresh_copy)
# The preloaded library makes every read from a file under a folder named "stuck" hang.
mkdir -p "$work/stuck"
mv "$work/app/$forward_picture" "$work/stuck/"
ln -s "$work/stuck/$(basename "$forward_picture")" "$work/app/$forward_picture"
# (A sanitizer build wants its runtime first; here it comes second, which is harmless.)
LD_PRELOAD="$stuck_read" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$copy" 2>"$work/err.log" &
app_pid=$!
find_window "closing during a hung read"
click_widget "Move forward"
expect_reading '/stuck/' "closing during a hung read: the read never began"
"$x_window_events" close "$window"
expect_ended_with_status_0 10 "after its window was closed during a hung read"
echo "  ended with status 0 after $ended_ms ms"


# A new control group of CONTROLLER (pids or memory) that this script may set a limit in: of
# cgroup v2 where it offers the controller, else of v1. Prints its folder, or nothing; the
# folders made are removed at the end.
control_groups=()
trap 'end_app; for group in "${control_groups[@]}"; do rmdir "$group" 2>/dev/null || true; done
    end_session' EXIT
new_control_group() { # controller
    local hierarchy group
    hierarchy=$(findmnt -n -t cgroup2 -o TARGET | head -n 1)
    if [ -z "$hierarchy" ] || ! grep -qw "$1" "$hierarchy/cgroup.controllers" 2>/dev/null; then
        hierarchy=$(findmnt -n -t cgroup -o TARGET,OPTIONS |
            awk -v c="$1" '$2 ~ "(^|,)" c "(,|$)" { print $1; exit }')
    fi
    [ -n "$hierarchy" ] || return 0
    [ ! -f "$hierarchy/cgroup.subtree_control" ] ||
        echo "+$1" 2>/dev/null >"$hierarchy/cgroup.subtree_control" || true
    # A name no other test takes, also one in another release's root beside this one.
    group=$(mktemp -d "$hierarchy/motor-test.XXXXXX" 2>/dev/null) || return 0
    echo "$group"
}

# Moves the program into a new control group of CONTROLLER and writes VALUE into its limit
# (the first of the files named that the group has), as a desktop's service manager sets it,
# here while the program runs. Only root makes control groups here: run as another user (as a
# package build runs), it says so and returns 1. As root it fails under CI=true where no group
# can be made, and returns 1 otherwise.
limit_program() { # controller value limit-file...
    local group controller=$1 value=$2 file
    shift 2
    if [ "$(id -u)" -ne 0 ]; then
        echo "  not checked: only root makes a control group of the $controller controller here"
        end_app
        return 1
    fi
    group=$(new_control_group "$controller")
    [ -z "$group" ] || control_groups+=("$group")
    for file in "$@"; do
        [ -n "$group" ] && [ -w "$group/$file" ] || continue
        echo "$app_pid" >"$group/cgroup.procs"
        echo "$value" >"$group/$file"
        limited_group=$group
        return 0
    done
    [ "${CI:-}" != true ] || fail "no control group of the $controller controller can be made here"
    echo "  not checked: no control group of the $controller controller can be made here"
    end_app
    return 1
}

echo "a picture far wider than any screen, the program in a memory limit of 300 MB"
copy=$(fresh_copy)
"$write_huge_png" "$work/app/$forward_picture" 100000000 2 colour
"$copy" 2>"$work/err.log" &
app_pid=$!
find_window "a memory limit"
if limit_program memory $((300 * 1024 * 1024)) memory.max memory.limit_in_bytes; then
    click_widget "Move forward"
    expect_reported "cannot load the picture .*/$forward_picture: it is too wide" \
        "a memory limit: the picture far too wide was not refused"
    # The message line says so too; a press after it is answered.
    wait_for_message_change "$(expected hint)" "a memory limit: the refusal was not shown"
    refused=$message
    click_widget Stop
    wait_for_message_change "$refused" "a memory limit: Stop was not answered after the refusal"
    echo "  refused in plain words, then Stop answered (\"$message\"): $(head -n 1 "$work/err.log")"
    end_app
fi

echo "no new thread can start: the program's task limit reached"
copy=$(fresh_copy)
"$copy" 2>"$work/err.log" &
app_pid=$!
find_window "a task limit"
# Every thread the program has now, and not one more.
if limit_program pids "$(ls "/proc/$app_pid/task" | wc -l)" pids.max; then
    click_widget "Move forward"
    expect_message "$(expected started_forward)" "a task limit: Move forward was not answered"
    picture_name=$(/usr/bin/python3 "$e2e_folder/widget_place.py" "$app_pid" "$window" name \
        picture "$(expected picture_forward)" 10) ||
        fail "a task limit: after Move forward the picture is \"$picture_name\""
    click_widget Stop
    expect_message "$(expected motor_stopped)" "a task limit: Stop was held and not carried out"
    /usr/bin/python3 "$e2e_folder/widget_place.py" "$app_pid" "$window" name picture \
        "$(expected picture_at_rest)" 10 >/dev/null ||
        fail "a task limit: after Stop the picture does not rest"
    echo "  Move forward and Stop carried out, each picture shown, $(cat "$limited_group/pids.current") tasks"
    end_app
fi
