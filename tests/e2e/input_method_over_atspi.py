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

anthy, IBus's Japanese engine in hiragana, converts a word: 7, F9 (convert to wide digits),
Return (commit), BackSpace, 8, F9, Return, then Return for Set timer, typed with a hand's pauses,
without a wait and during one started by a click, must end alike: "Timer was set in 8
seconds", the entry empty, nothing on standard output.

fcitx5, with its Pinyin engine on, takes 4 and 2 typed into the entry and a click on Set timer
during a wait started by a click as without a wait: "Timer was set in 42 seconds".

Usage: input_method_over_atspi.py PROGRAM compose|ibus|anthy|fcitx5...
Needs an X display whose keyboard layout is "us intl", a session bus whose accessibility bus
is up and enabled, and for ibus and anthy an IBus daemon on IBUS_ADDRESS, with Anthy set to
start in hiragana; for fcitx5 its daemon on the session bus, with Pinyin its input method."""

import contextlib
import os
import signal
import subprocess
import sys
import tempfile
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


def keys_as_a_hand(*names):
    """Keys typed 0.3 s apart, as a hand types a word and converts it."""
    for name in names:
        keys(name)
        time.sleep(0.3)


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


def panel_of(program):
    """The program's buttons and entry by name, once its message line shows the hint, and a
    function that reads the message line."""
    application = wait_for("the program never showed up on the accessibility bus",
                           lambda: application_of(program.pid))
    message_line = only(wait_for(
        "no notification shows the hint",
        lambda: [a for a in descendants(application)
                 if a.get_role() == Atspi.Role.NOTIFICATION and a.get_name() == TEXTS["hint"]]),
        "notifications showing the hint")
    buttons = named_widgets(list(descendants(application)))
    return buttons, buttons["entry"], lambda: fresh(message_line, Atspi.Accessible.get_name)


def run(program, method):
    buttons, entry, message = panel_of(program)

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


# A word converted and committed, taken back with BackSpace (which Anthy, composing nothing,
# hands back to the entry), another in its place, then Return for Set timer. F9 converts to wide
# digits by Anthy's rules; the first candidate Space gives comes from its dictionary, which
# changes: the Anthy of Debian 14 offers the Roman numeral "Ⅳ" for 4.
CONVERTED = ["7", "F9", "Return", "BackSpace", "8", "F9", "Return", "Return"]


def end_state_from_now(output, message, entry):
    """A function giving the message line, the entry's text and what the program has written to
    standard output since this call: the end state two ways of typing are compared by."""
    output.seek(0, os.SEEK_END)
    written = output.tell()

    def state():
        output.seek(written)
        return message(), text_of(entry), output.read()

    return state


def run_conversion(program, output):
    """The word converted without a wait and during one: both must end as a word typed without
    an input method would."""
    buttons, entry, message = panel_of(program)

    def typed(what, begin, expected, after_keys=lambda: None):
        state = end_state_from_now(output, message, entry)
        begin()
        keys_as_a_hand(*CONVERTED)
        after_keys()
        wait_for(lambda: f"anthy, {what}: the word ends as {state()!r}, not {expected!r}",
                 lambda: state() == expected, 30)

    # A delay long enough for a hand to type the word during it on a busy machine.
    click(entry)
    keys_as_a_hand("ctrl+a", "BackSpace", "4", "F9", "Return")
    press(buttons["Set timer"])
    wait_for("anthy: the delay of 4 s was not set: is Anthy in hiragana?",
             lambda: message() == TEXTS["timer_was_set"].format(4))
    expected = (TEXTS["timer_was_set"].format(8), "", "")
    typed("without a wait", lambda: click(entry), expected)

    # The message line changes before the word is taken, so that the same message seen
    # again is the word's answer.
    press(buttons["Stop"])
    wait_for("anthy: Stop was not answered", lambda: message() == TEXTS["already_stopped"])

    def during_a_wait():
        click(buttons["Move forward"])
        click(entry)

    def still_waiting():
        if message() != TEXTS["already_stopped"]:
            fail(f"anthy: the wait ended before the word was typed ({message()!r})")

    typed("during a wait", during_a_wait, expected, still_waiting)
    print("anthy: a word converted during a wait ends as without one")

    # IBus stops answering while keys wait: the program still answers once the wait is over.
    press(buttons["Stop"])
    wait_for("anthy: Stop was not answered", lambda: message() == TEXTS["motor_stopped"])
    with input_method_stopped():
        during_a_wait()
        subprocess.run(["xdotool", "type", "1234567890" * 3], check=True)
        still_stopped = TEXTS["motor_stopped"]
        if message() != still_stopped:
            fail(f"anthy: the wait ended before the keys were typed ({message()!r})")
        wait_for("anthy, IBus stopped: the wait never ended",
                 lambda: message() != still_stopped, 30)
        press(buttons["Stop"])
        wait_for(lambda: "anthy, IBus stopped during a wait: a press after it is answered by "
                 f"{message()!r}", lambda: message() == TEXTS["motor_stopped"])
    print("anthy: with IBus stopped during a wait, the program answers after it")


def run_digits(program, output):
    """fcitx5 with its Pinyin engine on: digits typed into the entry and a click on Set timer,
    during a wait started by a click and then without a wait, must end alike: "Timer was set
    in 42 seconds", the entry empty, nothing on standard output. Pinyin hands digits back
    unconverted: handed back after the held click on Set timer, they met the button."""
    buttons, entry, message = panel_of(program)
    click(entry)

    # Asked again until it holds: asked before fcitx5 has heard of the entry's focus, it switches
    # nothing on.
    def pinyin_on():
        subprocess.run(["fcitx5-remote", "-o"], check=True)
        return subprocess.run(["fcitx5-remote"], capture_output=True, text=True).stdout.strip() == "2"

    wait_for(lambda: "fcitx5 did not switch its Pinyin engine on for the entry: it has "
             + subprocess.run(["fcitx5-remote", "-n"], capture_output=True, text=True).stdout,
             pinyin_on)
    keys_as_a_hand("ctrl+a", "BackSpace", "3")
    click(buttons["Set timer"])
    wait_for("fcitx5: the delay of 3 s was not set", lambda: message() == TEXTS["timer_was_set"].format(3))
    expected = (TEXTS["timer_was_set"].format(42), "", "")

    def typed(what, begin, seen_before_the_click=lambda: None):
        state = end_state_from_now(output, message, entry)
        begin()
        keys_as_a_hand("4", "2")
        seen_before_the_click()
        click(buttons["Set timer"])
        wait_for(lambda: f"fcitx5, {what}: 42 and Set timer end as {state()!r}, not {expected!r}",
                 lambda: state() == expected, 30)

    def during_a_wait():
        click(buttons["Move forward"])
        click(entry)

    typed("during a wait", during_a_wait)
    press(buttons["Stop"])
    wait_for("fcitx5: Stop was not answered", lambda: message() == TEXTS["motor_stopped"])
    # Without a wait a hand sees the digits in the entry before it clicks: fcitx5 hands them
    # back later, and on a busy machine the click came first (once, on two processors).
    typed("without a wait", lambda: click(entry), lambda: wait_for(
        lambda: f"fcitx5, without a wait: the entry shows {text_of(entry)!r}, not '42'",
        lambda: text_of(entry) == "42"))
    print("fcitx5: digits typed through Pinyin during a wait end as without one")


@contextlib.contextmanager
def input_method_stopped():
    """The test's own IBus daemon stopped (SIGSTOP), as a hung one would be, and let go on
    afterwards."""
    home = os.environ["HOME"].encode()
    daemons = []
    for pid in subprocess.run(["pgrep", "-x", "ibus-daemon"], capture_output=True,
                              text=True).stdout.split():
        with contextlib.suppress(OSError), open(f"/proc/{pid}/environ", "rb") as environ:
            if b"HOME=" + home in environ.read().split(b"\0"):
                daemons.append(int(pid))
    if len(daemons) != 1:
        fail(f"anthy: the test's IBus daemon is not found once but {len(daemons)} times")
    os.kill(daemons[0], signal.SIGSTOP)
    try:
        yield
    finally:
        os.kill(daemons[0], signal.SIGCONT)


def main():
    program_path, methods = sys.argv[1], sys.argv[2:]
    for method in methods:
        module = {"anthy": "ibus", "fcitx5": "fcitx"}.get(method, method)
        environment = dict(os.environ, QT_IM_MODULE=module)
        # With IBus, Qt's own compose tables are left empty, so that only IBus can compose:
        # were IBus out of reach, Qt would compose in its place.
        if method in ("ibus", "anthy"):
            environment["XCOMPOSEFILE"] = os.devnull
            engine = "anthy" if method == "anthy" else "xkb:us:intl:eng"
            # "ibus engine anthy" switches and still ends with status 1: what counts is the
            # engine IBus names afterwards.
            subprocess.run(["ibus", "engine", engine], stderr=subprocess.DEVNULL)
            wait_for(f"IBus did not switch to its engine {engine}", lambda: subprocess.run(
                ["ibus", "engine"], capture_output=True, text=True).stdout.strip() == engine)
        with tempfile.TemporaryFile("w+") as output:
            program = subprocess.Popen([program_path], stdout=output, env=environment)
            try:
                if method == "anthy":
                    run_conversion(program, output)
                elif method == "fcitx5":
                    run_digits(program, output)
                else:
                    run(program, method)
            finally:
                program.kill()
                program.wait()


if __name__ == "__main__":
    main()
