#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Input made while a start waits for its delay, in a real X server under openbox: a key press
# and a real mouse click are carried out after the start, in the order they were made, and
# nothing is shown during the wait; text typed during a wait reaches the entry only after the
# commands pressed before it. A drag across the entry during a wait selects what it selects
# without one; a context menu asked for during a wait opens after the start and takes the keys
# pressed after it; a click made after 20,000 wheel turns, a key held down until it repeats and
# 6,000 key presses during a wait is not lost; a press released away from its button presses
# nothing; text dragged into the entry from another program lands after the presses made before
# it; dead keys compose as without a wait; a paste pastes what the selection or clipboard held
# when it was made. Closing the window during a long wait ends the program at once, status 0.
# Usage: wait_under_xvfb.sh PROGRAM X_WINDOW_EVENTS_HELPER DRAG_SOURCE_HELPER
set -euo pipefail
program=$(realpath "$1")
x_window_events=$(realpath "$2")
drag_source=$(realpath "$3")
source "$(dirname "$0")/xvfb_lib.sh"
input_empty=$(expected input_empty)
require_tools Xvfb xdotool import convert compare setxkbmap openbox xprop
require_accessibility_tools

start_session
start_accessibility_bus
start_window_manager
"$program" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
window=$(visible_window_of "$app_pid")
[ -n "$window" ] || fail "no window mapped; $(why_no_window "$app_pid")"
# openbox holds a click's pointer events until it has focused the window, while keys go on: a
# hand waits to see its click land before it types, so each click waits until openbox lets it
# through (under load, keys typed at once reached the program before the click).
click() {
    xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"
    "$x_window_events" buttons-up
}
# Waits up to 10 seconds (or the seconds given third) until the message line no longer shows
# the text given, or fails with the message. Sets $message to the new text and $after_ms to the
# milliseconds since $clicked_at.
wait_for_change() {
    wait_for_message_change "$@"
    after_ms=$((($(date +%s%N) - clicked_at) / 1000000))
}
already_stopped=$(expected already_stopped)
motor_stopped=$(expected motor_stopped)

# The widgets, found as a screen reader finds them; the row's place holds while the answers
# take one line.
read -r stop_x row_y < <(widget_centre Stop)
read -r forward_x _ < <(widget_centre "Move forward")
read -r set_x _ < <(widget_centre "Set timer")
read -r entry_x entry_y < <(widget_centre entry)

clicked_at=$(date +%s%N)
click "$stop_x" "$row_y"
wait_for_change "$(expected hint)" "Stop was not answered"
[ "$message" = "$already_stopped" ] || fail "Stop at rest answered \"$message\""

click "$entry_x" "$entry_y"
xdotool type 2
click "$set_x" "$row_y" # "Timer was set in 2 seconds"
wait_for_change "$already_stopped" "Set timer was not answered"
timer_set=$message

# "Move forward" takes the keyboard focus and waits 2 seconds; meanwhile Space presses it again
# and then the mouse clicks "Stop". In order: started, already started, stopped. Out of order
# the click would move the focus first and Space would press "Stop" twice: already stopped.
# Nothing may show before the 2 seconds are over: a machine that is slow only shows it later.
clicked_at=$(date +%s%N)
click "$forward_x" "$row_y"
xdotool key space
click "$stop_x" "$row_y"
wait_for_change "$timer_set" "the start was not answered"
[ "$after_ms" -ge 2000 ] || fail "the message line changed $after_ms ms into a wait of 2 s"
echo "nothing shown during the wait"
expect_message "$motor_stopped" "the presses made during the wait did not end with \"$motor_stopped\"" 6
echo "a key press and a mouse click made during the wait ran after the start, in order"

# The other way round: the click on "Stop" takes the focus, then Space presses "Stop" again:
# stopped, then already stopped. A key let through at once would press "Move forward", which
# has the focus during the wait, and the last answer would be "Motor stopped".
clicked_at=$(date +%s%N)
click "$forward_x" "$row_y"
click "$stop_x" "$row_y"
xdotool key space
expect_message "$already_stopped" \
    "Space pressed after a click on Stop during the wait did not press Stop" 6
echo "a click and then a key press made during the wait went where the click put the focus"

# During a wait, "Set timer" is clicked on the empty entry and then 3 is typed into it. Held
# and carried out in order, Set timer finds the entry empty and says so on standard output;
# were the keys let through at once, it would find 30 there and take it.
clicked_at=$(date +%s%N)
click "$forward_x" "$row_y"
click "$set_x" "$row_y"
click "$entry_x" "$entry_y"
xdotool type 30
for _ in $(seq 100); do grep -q . "$work/out.log" && break; sleep 0.1; done
after_ms=$((($(date +%s%N) - clicked_at) / 1000000))
[ "$after_ms" -ge 2000 ] || fail "Set timer ran $after_ms ms into a wait of 2 s"
[ "$(cat "$work/out.log")" = "$input_empty" ] ||
    fail "Set timer pressed before typing did not find the entry empty: \"$(cat "$work/out.log")\""
started=$(message_text)
click "$set_x" "$row_y" # now it takes the 30 that was typed
wait_for_change "$started" "the typed 30 did not reach the entry"
[ "$(wc -l <"$work/out.log")" -eq 1 ] || fail "the typed 30 did not reach the entry: $(cat "$work/out.log")"
echo "a click on Set timer and keys typed during the wait ran after the start, in order"

# Sets the delay of the next starts (the entry keeps the text).
set_delay() {
    local before
    click "$entry_x" "$entry_y"
    xdotool key ctrl+a type "$1"
    before=$(message_text)
    click "$set_x" "$row_y"
    wait_for_change "$before" "the delay of $1 s was not set"
}
highlight=$selection
read -r entry_left entry_top entry_w entry_h < <(widget_box entry)
# Waits up to 5 seconds until the pixels of selection pass a test, e.g. -eq 0, or fails with
# the message.
expect_highlight() { # test value message
    for _ in $(seq 50); do
        [ "$(count_colour "$window" "$highlight")" "$1" "$2" ] && return 0
        sleep 0.1
    done
    fail "$3 ($(count_colour "$window" "$highlight") pixels of selection)"
}
# Presses, moves in ten steps with a hand's pauses between them, and releases.
drag_across_entry() {
    local from=$((entry_left + 4)) to=$((entry_left + entry_w - 4)) step
    xdotool mousemove --window "$window" "$from" "$entry_y" mousedown 1
    for step in $(seq 10); do
        sleep "0.0$((2 + RANDOM % 4))"
        xdotool mousemove --window "$window" "$((from + (to - from) * step / 10))" "$entry_y"
    done
    xdotool mouseup 1
    "$x_window_events" buttons-up
}

# A drag across the entry selects its text; the same drag made during a wait selects the same
# once the start is done (its moves are held with its press and release).
set_delay 2
click "$entry_x" "$entry_y"
xdotool key ctrl+a type 1234567890
drag_across_entry
expect_highlight -gt 0 "a drag across the entry selected nothing"
selected=$(count_colour "$window" "$highlight")
xdotool key End # no selection left
expect_highlight -eq 0 "the entry's text stayed selected"
before=$(message_text)
click "$forward_x" "$row_y"
drag_across_entry
wait_for_change "$before" "the start was not answered"
expect_highlight = "$selected" "a drag made during the wait did not select what it selects without one"
echo "a drag across the entry during the wait selected what it selects without a wait"

# A context menu asked for during a wait opens after the start, and keys pressed after it go to
# it: Up and Return choose its last item, Select All, as they do without a wait. Let through at
# once, the menu would open during the wait; keys carried out before the menu opened would
# leave it open and select nothing.
select_all_from_menu() {
    click "$entry_x" "$entry_y" 3
    xdotool key Up Return
}
before=$(message_text)
click "$stop_x" "$row_y"
wait_for_change "$before" "Stop was not answered"
click "$entry_x" "$entry_y"
xdotool key End
expect_highlight -eq 0 "the entry's text stayed selected"
select_all_from_menu
expect_highlight -gt 0 "Select All from the entry's context menu selected nothing"
selected_by_menu=$(count_colour "$window" "$highlight")
xdotool key End
expect_highlight -eq 0 "the entry's text stayed selected"
before=$(message_text)
clicked_at=$(date +%s%N)
click "$forward_x" "$row_y"
select_all_from_menu
# A menu seen before the wait could have ended was let through.
programs_windows() { xdotool search --onlyvisible --pid "$app_pid" | wc -l; }
while windows=$(programs_windows) && seen_ms=$((($(date +%s%N) - clicked_at) / 1000000)) &&
    [ "$seen_ms" -lt 2000 ]; do
    [ "$windows" -eq 1 ] || fail "a context menu asked for during a wait of 2 s opened within $seen_ms ms"
    sleep 0.1
done
expect_highlight = "$selected_by_menu" \
    "Select All chosen from a context menu during the wait did not select the text"
selected_ms=$((($(date +%s%N) - clicked_at) / 1000000))
[ "$selected_ms" -ge 2000 ] ||
    fail "Select All chosen from a context menu was carried out $selected_ms ms into a wait of 2 s"
wait_for_change "$before" "the start was not answered"
[ "$(programs_windows)" -eq 1 ] || fail "a context menu asked for during the wait was left open"
echo "a context menu asked for during the wait opened after the start and took the keys after it"

# During a wait: 20,000 wheel turns, a key held down until it repeats, 6,000 presses of one key,
# and then a click on Stop. Nothing is dropped: the click is carried out.
click "$stop_x" "$row_y"
set_delay 20
before=$(message_text)
clicked_at=$(date +%s%N)
click "$forward_x" "$row_y"
xdotool mousemove --window "$window" "$entry_x" "$entry_y" click --repeat 20000 --delay 0 4
click "$entry_x" "$entry_y"
# A key held down, as a hand holds it, until the window has had 20 of its repeats.
"$x_window_events" key-presses "$window" x 20 >"$work/repeats.log" &
watcher=$!
for _ in $(seq 50); do grep -q watching "$work/repeats.log" && break; sleep 0.1; done
xdotool keydown x
for _ in $(seq 100); do kill -0 "$watcher" 2>/dev/null || break; sleep 0.1; done
xdotool keyup x
! kill -0 "$watcher" 2>/dev/null || { kill "$watcher"; fail "a key held down for 10 s was not repeated"; }
xdotool key --repeat 6000 --delay 0 x
click "$stop_x" "$row_y"
flood_ms=$((($(date +%s%N) - clicked_at) / 1000000))
[ "$flood_ms" -lt 20000 ] || echo "note: the flood outlasted the wait ($flood_ms ms)"
wait_for_change "$before" "the start was not answered" 30
expect_message "$motor_stopped" \
    "the click on Stop after 20,000 wheel turns, a repeating key and 6,000 key presses was lost" 5
[ ! -s "$work/err.log" ] || fail "input held during the wait was dropped: $(cat "$work/err.log")"
echo "wheel turns, a repeating key and 6,000 key presses, then a click on Stop during the wait:" \
    "the click was carried out (flood $flood_ms ms)"

# During a wait, "Set timer" is clicked on the empty entry and then "77" is dragged into the
# entry from another program. Set timer finds the entry empty; the entry holds 77 afterwards.
"$drag_source" 77 >"$work/drag.log" 2>/dev/null &
helper_pid=$!
for _ in $(seq 100); do
    source_window=$(xdotool search --onlyvisible --name '^drag source$' 2>/dev/null | head -n 1) || true
    [ -n "$source_window" ] && [ "$(count_colour "$source_window" '#FFFF00' 2>/dev/null)" -gt 0 ] &&
        break
    sleep 0.1
done
[ -n "$source_window" ] || fail "the drag source did not show"
# Waits up to 5 seconds for the drag source to say a word on its own line.
expect_drag() {
    for _ in $(seq 50); do
        grep -qx "$1" "$work/drag.log" && return 0
        sleep 0.1
    done
    fail "the drag source never said \"$1\": $(cat "$work/drag.log")"
}
set_delay 2
click "$entry_x" "$entry_y"
xdotool key ctrl+a BackSpace
reports_before=$(grep -c -F "$input_empty" "$work/out.log")
before=$(message_text)
click "$forward_x" "$row_y"
click "$set_x" "$row_y"
xdotool mousemove --window "$source_window" 60 30 mousedown 1
expect_drag dragging
xdotool mousemove --window "$window" "$entry_x" "$entry_y"
expect_drag accepted
xdotool mouseup 1
wait_for_change "$before" "the start was not answered"
for _ in $(seq 50); do
    [ "$(grep -c -F "$input_empty" "$work/out.log")" -gt "$reports_before" ] && break
    sleep 0.1
done
[ "$(grep -c -F "$input_empty" "$work/out.log")" -gt "$reports_before" ] ||
    fail "Set timer clicked before the drop did not find the entry empty"
before=$(message_text)
click "$set_x" "$row_y"
wait_for_change "$before" "the dropped 77 was not in the entry"
[ "$(grep -c -F "$input_empty" "$work/out.log")" -eq "$((reports_before + 1))" ] ||
    fail "the dropped 77 was not in the entry"
kill "$helper_pid"
helper_pid=
echo "text dropped into the entry during the wait landed after the click made before it"

# A press on Stop released away from it during a wait presses nothing, as without a wait: the
# next click on Stop then stops the motor, not "already stopped".
before=$(message_text)
click "$stop_x" "$row_y"
wait_for_change "$before" "Stop was not answered"
set_delay 2
before=$(message_text)
click "$forward_x" "$row_y"
xdotool mousemove --window "$window" "$stop_x" "$row_y" mousedown 1 \
    mousemove --window "$window" "$stop_x" "$((row_y - 60))" mouseup 1
wait_for_change "$before" "the start was not answered"
click "$stop_x" "$row_y"
wait_for_change "$message" "Stop was not answered"
[ "$message" = "$motor_stopped" ] ||
    fail "a press on Stop released away from it during the wait pressed it: \"$message\""
echo "a press on Stop released away from it during the wait pressed nothing"

# Dead keys typed during a wait compose as they do without one: with the keyboard layout "us
# intl", 1 dead_acute e 2 dead_diaeresis u gives "1é2ü". The entry is compared with the same
# keys typed without a wait, each time after Set timer refused the text and took the focus
# (so that no text cursor blinks in it).
setxkbmap -layout us -variant intl
entry_shot() { import -window "$window" -crop "${entry_w}x${entry_h}+${entry_left}+${entry_top}" "$1"; }
type_with_dead_keys() {
    click "$entry_x" "$entry_y"
    xdotool key ctrl+a BackSpace 1 dead_acute e 2 dead_diaeresis u
    click "$set_x" "$row_y" # "Your input is not an integer"
}
# Takes a new shot of the entry and tells whether it is the one in typed.png: no pixel differs
# (ImageMagick 7.1.2 prints the count as "0 (0)", earlier ones as "0").
shows_typed() {
    local differing
    entry_shot "$work/now.png"
    read -r differing _ < <(compare -metric AE "$work/typed.png" "$work/now.png" null: 2>&1)
    [ "$differing" = 0 ]
}
type_with_dead_keys
entry_shot "$work/typed.png"
for _ in $(seq 50); do
    shows_typed && break
    cp "$work/now.png" "$work/typed.png" # until two shots agree: the refusal has been drawn
    sleep 0.1
done
click "$entry_x" "$entry_y"
xdotool key ctrl+a BackSpace
for _ in $(seq 50); do shows_typed || break; sleep 0.1; done
click "$forward_x" "$row_y"
type_with_dead_keys
for _ in $(seq 100); do shows_typed && break; sleep 0.1; done
shows_typed || fail "dead keys typed during the wait did not give what they give without one"
setxkbmap -layout us
echo "dead keys typed during the wait composed as without a wait"

# A paste made during a wait pastes what the selection (a middle click) or the clipboard
# (Ctrl+V) held when the hand pasted, as one made without a wait does: another program puts
# other text there before the wait ends. What reached the entry is read from the delay that
# Set timer then takes.
offer() { # selection text: another program holds the text there, as a copy in it does
    offered_in=$1 offered=$2
    printf %s "$offered" | xclip -selection "$offered_in"
    wait_until 50 eval '[ "$(xclip -o -selection "$offered_in" 2>/dev/null)" = "$offered" ]' ||
        fail "xclip does not hold \"$offered\" in the $offered_in selection"
}
pasted_into_the_entry() { # how (middle-click or ctrl+v) during (a wait, or no wait)
    local selection=primary before
    [ "$1" = middle-click ] || selection=clipboard
    click "$stop_x" "$row_y"
    wait_until 100 eval '[[ "$(message_text)" == "$motor_stopped" || "$(message_text)" == "$already_stopped" ]]' ||
        fail "Stop was not answered"
    set_delay 3
    click "$entry_x" "$entry_y"
    xdotool key ctrl+a BackSpace
    offer "$selection" 7
    before=$(message_text)
    [ "$2" = "no wait" ] || click "$forward_x" "$row_y"
    if [ "$1" = middle-click ]; then
        click "$entry_x" "$entry_y" 2
    else
        click "$entry_x" "$entry_y"
        xdotool key ctrl+v
    fi
    offer "$selection" 9
    [ "$2" = "no wait" ] || wait_for_change "$before" "the start was not answered"
    before=$(message_text)
    click "$set_x" "$row_y"
    wait_for_change "$before" "Set timer was not answered after a paste"
    [ "$message" = "$(expected timer_was_set | sed 's/{}/7/')" ] ||
        fail "a paste by $1 with $2: Set timer answered \"$message\", not for the 7 pasted"
}
if command -v xclip >/dev/null; then
    for how in middle-click ctrl+v; do
        pasted_into_the_entry "$how" "no wait"
        pasted_into_the_entry "$how" "a wait"
        echo "a paste by $how during the wait pasted what it held then, as without a wait"
    done
else
    echo "not checked: a paste during a wait (xclip is not installed)"
fi

# Closing the window during a long wait ends the program at once. The close request comes
# after the click on "Move forward" in the program's event stream, so during the wait.
typed_30=$(message_text)
click "$stop_x" "$row_y"
wait_for_change "$typed_30" "Stop was not answered"
stopped=$message
click "$entry_x" "$entry_y"
xdotool key ctrl+a type 600
click "$set_x" "$row_y"
wait_for_change "$stopped" "the delay of 600 s was not set"
click "$forward_x" "$row_y"
"$x_window_events" close "$window"
expect_ended_with_status_0 100 "after its window was closed during a wait"
echo "closed during a wait of 600 s: exit status 0 after $ended_ms ms"
