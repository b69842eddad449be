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

anthy: Japanese through IBus Anthy in hiragana, which holds what is typed until it is
converted (Space) and committed (Enter): 7, Space, Enter, Enter typed 0.3 s apart end in the
same state during a wait, started by a click or by a screen reader's press, as without one: the
delay set from the committed number, and no "Input is empty".

Usage: input_method_over_atspi.py PROGRAM compose|ibus|anthy...
Needs an X display whose keyboard layout is "us intl" (for compose and ibus), a session bus
whose accessibility bus is up and enabled, and for ibus and anthy an IBus daemon on
IBUS_ADDRESS whose engine is US international or Anthy."""

import contextlib
import os
import subprocess
import sys
import time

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


def run_anthy(program, output):
    """The same keys, typed as a hand types them, without a wait and during one."""
    application = wait_for("the program never showed up on the accessibility bus",
                           lambda: application_of(program.pid))
    message_line = only(wait_for(
        "no notification shows the hint",
        lambda: [a for a in descendants(application)
                 if a.get_role() == Atspi.Role.NOTIFICATION]), "notifications")
    buttons = named_widgets(list(descendants(application)))
    entry = buttons["entry"]
    stopped = (TEXTS["motor_stopped"], TEXTS["already_stopped"])

    def message():
        return fresh(message_line, Atspi.Accessible.get_name)

    def lines_out():
        with open(output, encoding="utf-8") as written:
            return written.read().splitlines()

    def by_hand(*names):
        for name in names:
            keys(name)
            time.sleep(0.3)

    def delay_of_three_seconds():
        click(entry)
        by_hand("ctrl+a", "BackSpace", "3", "Return")  # "３", committed
        press(buttons["Set timer"])
        wait_for(lambda: f"anthy: 3, Enter, Set timer: the message line shows {message()!r}",
                 lambda: message() == TEXTS["timer_was_set"].format("3"))
        press(buttons["Stop"])
        wait_for(lambda: f"anthy: Stop: the message line shows {message()!r}",
                 lambda: message() in stopped)

    def no_wait():
        click(entry)

    def by_click():  # the click on the entry is held with the keys
        click(buttons["Move forward"])
        click(entry)

    def by_screen_reader():  # the entry keeps the focus
        click(entry)
        press(buttons["Move forward"])

    ends = {}
    for start, begin in (("no wait", no_wait), ("a wait started by a click", by_click),
                         ("a wait started by a screen reader's press", by_screen_reader)):
        delay_of_three_seconds()
        lines_before = len(lines_out())
        begin()
        by_hand("7", "space", "Return", "Return")
        if begin is not no_wait:
            wait_for(f"anthy, {start}: the wait never ended",
                     lambda: message() not in stopped)
        # The end state: the delay is set once the committed 7 is taken.
        wait_for(lambda: f"anthy, {start}: the message line shows {message()!r}, the entry "
                 f"{text_of(entry)!r}, standard output {lines_out()[lines_before:]}",
                 lambda: message().startswith(TEXTS["timer_was_set"].split("{}")[0]))
        ends[start] = (message(), text_of(entry), lines_out()[lines_before:])
        print(f"anthy, {start}: {ends[start][0]!r}, the entry {ends[start][1]!r}, "
              f"standard output {ends[start][2]}")
    if len(set(map(repr, ends.values()))) != 1:
        fail(f"anthy: the same keys end otherwise during a wait: {ends}")


def main():
    program_path, methods = sys.argv[1], sys.argv[2:]
    for method in methods:
        environment = dict(os.environ, QT_IM_MODULE="ibus" if method == "anthy" else method)
        # With IBus, Qt's own compose tables are left empty, so that only IBus can compose:
        # were IBus out of reach, Qt would compose in its place.
        if method != "compose":
            environment["XCOMPOSEFILE"] = os.devnull
        output = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"motor-output-{os.getpid()}")
        with open(output, "w", encoding="utf-8") as standard_output:
            program = subprocess.Popen([program_path], stdout=standard_output, env=environment)
        try:
            if method == "anthy":
                run_anthy(program, output)
            else:
                run(program, method)
        finally:
            program.kill()
            program.wait()
            os.remove(output)


if __name__ == "__main__":
    main()
