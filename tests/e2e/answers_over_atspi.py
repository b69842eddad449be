#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Presses every button of the running program with real clicks (xdotool) and reads each
answer off the message line through the accessibility bus, as a screen reader would; then
closes the window as its close button does and requires status 0.

Usage: answers_over_atspi.py PROGRAM [ARGUMENTS...]
Needs an X display and a session bus whose accessibility bus is up and enabled."""

import json
import pathlib
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from Xlib import X, display, protocol  # noqa: E402

# The texts and colours the C++ tests expect too, from the tables all tests read.
TABLES = pathlib.Path(__file__).parent.parent / "expected"
TEXTS = json.loads((TABLES / "texts.json").read_text())
LOOK = json.loads((TABLES / "look.json").read_text())

# Each step: text typed into the entry first (or None), the button pressed, the answer.
STEPS = [
    (None, "Stop", TEXTS["already_stopped"]),
    (None, "Move forward", TEXTS["started_forward"]),
    (None, "Move forward", TEXTS["already_forward"]),
    (None, "Reverse", TEXTS["warning_b"]),
    (None, "Stop", TEXTS["motor_stopped"]),
    (None, "Reverse", TEXTS["started_reverse"]),
    (None, "Reverse", TEXTS["already_reverse"]),
    (None, "Move forward", TEXTS["warning_a"]),
    (None, "Stop", TEXTS["motor_stopped"]),
    ("1", "Set timer", TEXTS["timer_was_set"].format(1)),
    (None, "Move forward", TEXTS["started_forward"]),
    (None, "Stop", TEXTS["motor_stopped"]),
    ("x", "Set timer", TEXTS["not_an_integer"]),
]


def fail(what):
    sys.exit(f"FAIL: {what}")


def wait_for(what, condition, seconds=20):
    """The condition's first true value, polled until it comes; fails after the time-out with
    WHAT, a text or a function that tells what was seen instead."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    fail(f"{what() if callable(what) else what} (waited {seconds} s)")


def fresh(accessible, read):
    """A property read from the program itself, not from the library's cache."""
    accessible.clear_cache()
    return read(accessible)


def application_of(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def registered(pid):
    """The program's node on the accessibility bus, asked of the registry afresh each time: a
    list of applications kept from before may never show a new one."""
    Atspi.get_desktop(0).clear_cache()
    return application_of(pid)


def named_widgets(everything):
    """Of the window's accessible objects, each button by its label, the editable entry as
    "entry" and the picture as "picture"."""
    named = {a.get_name(): a for a in everything if a.get_role() == Atspi.Role.PUSH_BUTTON}
    named["entry"] = only((a for a in everything
                           if a.get_state_set().contains(Atspi.StateType.EDITABLE)),
                          "editable entries")
    named["picture"] = only((a for a in everything if a.get_role() == Atspi.Role.IMAGE),
                            "pictures")
    return named


def descendants(accessible):
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield child
            yield from descendants(child)


def only(things, what):
    things = list(things)
    if len(things) != 1:
        fail(f"{len(things)} {what} in the window, not one")
    return things[0]


def click(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def close_window(pid):
    """Sends WM_DELETE_WINDOW, which is what a window manager's close button sends."""
    found = subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
        capture_output=True, text=True, check=False).stdout.split()
    if not found:
        fail("no visible window to close")
    screen = display.Display()
    window = screen.create_resource_object("window", int(found[0]))
    protocols = screen.intern_atom("WM_PROTOCOLS")
    delete = screen.intern_atom("WM_DELETE_WINDOW")
    message = protocol.event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message)
    screen.flush()


def started_with_output(command, **options):
    """Starts a program whose standard output goes to a new temporary file; returns the file,
    open for reading, and the process. The program appends, so that its writes never land where
    a read of ours left the offset that a shared file description would have."""
    output = tempfile.NamedTemporaryFile("r")
    with open(output.name, "a") as appended:
        return output, subprocess.Popen(command, stdout=appended, **options)


def main():
    output, program = started_with_output(sys.argv[1:])
    try:
        run(program, output)
    finally:
        if program.poll() is None:
            program.kill()
        output.close()


def run(program, output):
    application = wait_for("the program never showed up on the accessibility bus",
                           lambda: application_of(program.pid))
    message_line = wait_for(
        "no notification shows the hint",
        lambda: [a for a in descendants(application)
                 if a.get_role() == Atspi.Role.NOTIFICATION and a.get_name() == TEXTS["hint"]])
    message_line = only(message_line, "notifications showing the hint")
    buttons = named_widgets(list(descendants(application)))
    entry = buttons["entry"]

    click(buttons["Set timer"])
    wait_for("Set timer on the empty entry wrote nothing to standard output",
             lambda: output.seek(0) == 0 and output.read() == TEXTS["input_empty"] + "\n")
    if fresh(message_line, Atspi.Accessible.get_name) != TEXTS["hint"]:
        fail("Set timer on the empty entry changed the message line")
    print("Set timer on the empty entry: \"Input is empty\" on standard output")

    for typed, button, answer in STEPS:
        if typed is not None:
            click(entry)
            subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)
            subprocess.run(["xdotool", "type", typed], check=True)
        click(buttons[button])
        wait_for(lambda: f"{button!r} was answered "
                 f"{fresh(message_line, Atspi.Accessible.get_name)!r}, not {answer!r}",
                 lambda: fresh(message_line, Atspi.Accessible.get_name) == answer)
        print(f"{button}: {answer!r}")

    close_window(program.pid)
    try:
        status = program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        fail("still running 10 s after its window was closed")
    if status != 0:
        fail(f"exit status {status} after its window was closed")
    print("closing the window ended it with status 0")


if __name__ == "__main__":
    main()
