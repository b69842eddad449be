#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Keys typed during a wait go through the input method as keys typed without one: with the
keyboard layout "us intl", 1 dead_acute e 2 dead_diaeresis typed during a 2 s wait and u typed
after it give "1é2ü", and the entry shows nothing of them before the wait is over. Once for a
wait started by a click on "Move forward" (the entry is clicked during the wait), once for one
started by a screen reader's press (the entry keeps the focus, so the input method sees the
keys as they come); and once more started by a click, with another window given the
keyboard before the wait ends. With each input method given on the command line.

Usage: input_method_over_atspi.py PROGRAM compose|ibus...
Needs an X display whose keyboard layout is "us intl", a session bus whose accessibility bus
is up and enabled, and for ibus an IBus daemon on IBUS_ADDRESS."""

import contextlib
import os
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from Xlib import X, display  # noqa: E402

from answers_over_atspi import (  # noqa: E402
    TEXTS, application_of, click, descendants, fail, fresh, named_widgets, only, wait_for)

DURING_WAIT = ["1", "dead_acute", "e", "2", "dead_diaeresis"]
AFTER_WAIT = ["u"]
TYPED = "1é2ü"


def press(accessible):
    """A screen reader's press: the button shows itself pressed and is clicked a moment later,
    without taking the focus. Returns once the click has been made."""
    Atspi.Action.do_action(accessible, 0)
    wait_for("the pressed button never came up again",
             lambda: not fresh(accessible, lambda a: a.get_state_set().contains(
                 Atspi.StateType.PRESSED)))


def keys(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


@contextlib.contextmanager
def other_window_focused():
    """A window of another program takes the keyboard, as a click on it would; without a window
    manager the keyboard then stays with it, and is given back to the window under the pointer
    afterwards."""
    screen = display.Display()
    root = screen.screen().root
    other = root.create_window(0, 0, 100, 100, 0, X.CopyFromParent)
    other.map()
    screen.sync()
    wait_for("the other window was never shown",
             lambda: other.get_attributes().map_state == X.IsViewable)
    other.set_input_focus(X.RevertToParent, X.CurrentTime)
    screen.sync()
    try:
        yield
    finally:
        screen.set_input_focus(X.PointerRoot, X.RevertToPointerRoot, X.CurrentTime)
        other.destroy()
        screen.close()


def text_of(entry):
    return fresh(entry, lambda a: Atspi.Text.get_text(a, 0, -1))


def run(program, method):
    application = wait_for("the program never showed up on the accessibility bus",
                           lambda: application_of(program.pid))
    message_line = only(wait_for(
        "no notification shows the hint",
        lambda: [a for a in descendants(application)
                 if a.get_role() == Atspi.Role.NOTIFICATION and a.get_name() == TEXTS["hint"]]),
        "notifications showing the hint")
    buttons = named_widgets(list(descendants(application)))
    entry = buttons["entry"]

    def message():
        return fresh(message_line, Atspi.Accessible.get_name)

    def expect_message(text):
        wait_for(lambda: f"the message line shows {message()!r}, not {text!r}",
                 lambda: message() == text)

    def clear_entry():
        click(entry)
        keys("ctrl+a", "BackSpace")
        wait_for(lambda: f"ctrl+a, BackSpace: the entry holds {text_of(entry)!r}",
                 lambda: text_of(entry) == "")

    def set_timer(seconds):
        clear_entry()
        keys(str(seconds))
        press(buttons["Set timer"])
        expect_message(TEXTS["timer_was_set"].format(seconds))

    set_timer(2)

    def by_click():  # the click on the entry is held with the keys
        click(buttons["Move forward"])
        click(entry)

    def by_screen_reader():  # the entry keeps the focus
        click(entry)
        press(buttons["Move forward"])

    for start, begin_wait in (("a click", by_click), ("a screen reader's press", by_screen_reader)):
        clear_entry()
        before = message()
        begin_wait()
        keys(*DURING_WAIT)
        # The entry is read before the message line: shown while the line is unchanged, the
        # text came during the wait.
        wait_for(f"{method}, wait started by {start}: the wait never ended",
                 lambda: text_of(entry) != "" or message() != before)
        if message() == before:
            fail(f"{method}, wait started by {start}: the entry showed "
                 f"{text_of(entry)!r} during the wait")
        expect_message(TEXTS["started_forward"])
        keys(*AFTER_WAIT)
        wait_for(lambda: f"{method}, wait started by {start}: the entry holds "
                 f"{text_of(entry)!r}, not {TYPED!r}", lambda: text_of(entry) == TYPED)
        press(buttons["Stop"])
        expect_message(TEXTS["motor_stopped"])
        print(f"{method}, wait started by {start}: dead keys composed as without a wait")

    # Another window takes the keyboard before the wait ends: the keys came while the entry had
    # it, and compose as they would have then. IBus answers the program later, to whatever has
    # the focus by then, which is nothing: it is not given them, and they come plain.
    set_timer(4)  # time enough to type and change windows on a busy machine
    clear_entry()
    before = message()
    by_click()
    keys(*DURING_WAIT)
    with other_window_focused():
        if message() != before:
            fail(f"{method}: the wait ended before another window took the keyboard")
        wait_for(f"{method}, another window focused: the wait never ended",
                 lambda: message() != before)
        typed = {"compose": "1é2", "ibus": "1e2"}[method]
        wait_for(lambda: f"{method}, another window focused during the wait: the entry holds "
                 f"{text_of(entry)!r}, not {typed!r}", lambda: text_of(entry) == typed)
    print(f"{method}, another window focused during the wait: the entry holds {typed!r}")


def main():
    program_path, methods = sys.argv[1], sys.argv[2:]
    for method in methods:
        environment = dict(os.environ, QT_IM_MODULE=method)
        # With IBus, Qt's own compose tables are left empty, so that only IBus can compose:
        # were IBus out of reach, Qt would compose in its place.
        if method == "ibus":
            environment["XCOMPOSEFILE"] = os.devnull
        program = subprocess.Popen([program_path], stdout=subprocess.DEVNULL, env=environment)
        try:
            run(program, method)
        finally:
            program.kill()
            program.wait()


if __name__ == "__main__":
    main()
