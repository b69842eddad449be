#!/usr/bin/env bash
# The built program in a real X server (Xvfb), started through a symbolic link from another
# folder: its window maps at a fixed 650 by 550, a real click on "Stop" is answered on the
# message line, and closing the window ends it with status 0. Without its idle picture it
# exits non-zero and maps no window.
# Usage: window_under_xvfb.sh PROGRAM X_WINDOW_EVENTS_HELPER
set -euo pipefail
program=$(realpath "$1")
x_window_events=$(realpath "$2")

for tool in Xvfb xdotool xprop import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
watch_pid=
finish() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "SKIP: Xvfb could not start: $(cat "$work/xvfb.log")"
    exit 77
fi
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM

# Every window mapped from here on is logged, to tell that the broken start maps none.
"$x_window_events" watch-maps >>"$work/maps.log" &
watch_pid=$!
for _ in $(seq 50); do
    grep -q watching "$work/maps.log" 2>/dev/null && break
    sleep 0.1
done

mkdir -p "$work/bin" "$work/elsewhere"
ln -s "$program" "$work/bin/motor-control"

# Waits for a mapped window of the process; prints its id, or nothing after 20 seconds.
visible_window_of() {
    timeout 20 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true
}
# Shows the window as a mask: white where it has the colour, black elsewhere.
colour_mask() {
    local window=$1 colour=$2
    shift 2
    import -window "$window" png:- |
        convert png:- -fill black +opaque "$colour" -fill white -opaque "$colour" "$@"
}
# Counts the pixels of one colour in the window.
count_colour() {
    colour_mask "$1" "$2" -format '%[fx:round(mean*w*h)]' info:
}

echo "start through a link, from another folder"
(cd "$work/elsewhere" && exec ../bin/motor-control >"$work/out.log" 2>"$work/err.log") &
app_pid=$!
window=$(visible_window_of "$app_pid")
[ -n "$window" ] || fail "no window mapped; error output: $(cat "$work/err.log")"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "650x550" ] || fail "window is $geometry, not 650x550"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: 650 by 550" <<<"$hints" || fail "minimum size is not 650x550: $hints"
grep -q "maximum size: 650 by 550" <<<"$hints" || fail "maximum size is not 650x550: $hints"
grep -q mapped "$work/maps.log" || fail "the map watcher saw no window mapped"
echo "mapped at 650x550, fixed"

# Find the red "Stop" button on screen and click its middle.
# %@ is the bounding box of the white part: WxH+X+Y.
read -r box_w box_h box_x box_y < <(colour_mask "$window" '#B91C03' -format '%@\n' info: | tr 'x+' '  ')
[ "${box_w:-0}" -gt 0 ] 2>/dev/null || fail "no Stop button in its red fill"
stop_x=$((box_x + box_w / 2))
stop_y=$((box_y + box_h / 2))
[ "$(count_colour "$window" '#87CEEB')" -eq 0 ] || fail "sky blue on screen before any press"
xdotool mousemove --window "$window" "$stop_x" "$stop_y" click 1
for _ in $(seq 50); do
    [ "$(count_colour "$window" '#87CEEB')" -gt 0 ] && break
    sleep 0.1
done
[ "$(count_colour "$window" '#87CEEB')" -gt 0 ] || fail "the click on Stop was not answered"
echo "a click on Stop at $stop_x,$stop_y was answered in sky blue"

# "Set timer" is the first button of the row, 10 pixels from the left edge.
xdotool mousemove --window "$window" 30 "$stop_y" click 1
for _ in $(seq 50); do
    [ -s "$work/out.log" ] && break
    sleep 0.1
done
[ "$(cat "$work/out.log")" = "Input is empty" ] ||
    fail "Set timer on an empty entry wrote \"$(cat "$work/out.log")\" to standard output"
echo "Set timer on the empty entry wrote its line at once, though standard output is a file"

"$x_window_events" close "$window"
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "still running after its window was closed"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit status $status after closing the window: $(cat "$work/err.log")"
echo "closing the window ended it with status 0"

echo "start without the idle picture"
mkdir -p "$work/broken/Images"
cp "$program" "$work/broken/"
cp "$(dirname "$program")"/Images/motorforward.png "$(dirname "$program")"/Images/motorreverse.png \
    "$work/broken/Images/"
: >"$work/maps.log"
status=0
timeout 20 "$work/broken/$(basename "$program")" 2>"$work/err.log" || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "exit status $status without the idle picture"
grep -q "Images/motor.png" "$work/err.log" || fail "error output does not name the file: $(cat "$work/err.log")"
sleep 0.2
grep -q mapped "$work/maps.log" && fail "a window was mapped: $(cat "$work/maps.log")"
echo "exit status $status, no window, error output: $(cat "$work/err.log")"
