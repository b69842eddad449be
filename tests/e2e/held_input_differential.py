#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Input made during a wait must end as the same input made after it. A seeded generator makes
short scripts of input as hands make it (clicks, presses released elsewhere, drags with pauses
between moves, keys with dead keys, Tab, Enter, Space, shift+F10 menus, wheel turns, text
dragged in from another program's window and dropped), and each
script is played twice on a fresh program: once right after a click on "Move forward" starts a
wait, once right after that wait has ended. The two end states must be equal: message text and
tone, entry text and selection, focus, the picture's name, what went to standard output, and
whether a menu is open. A script with a close request in it must instead end the program with
status 0 within a second, in either run. A generated pair that ends otherwise after a widget
moved while the hand played is played twice more with other pauses (see main).

Usage: held_input_differential.py PROGRAM DRAG_SOURCE FIRST_SEED COUNT
       held_input_differential.py PROGRAM DRAG_SOURCE fixed [PART PARTS]
       held_input_differential.py PROGRAM DRAG_SOURCE anthy FIRST_SEED COUNT
       held_input_differential.py PROGRAM DRAG_SOURCE anthy fixed
(the second form plays the fixed scripts of FIXED; with PART and PARTS, the PART-th of PARTS
shares, every PARTS-th script from the PART-th, so that shares can run side by side; the third
form types through IBus, whose engine is Anthy in hiragana, words it converts and commits; the
fourth plays the fixed scripts of FIXED_THROUGH_ANTHY so)
Needs an X display with a window manager and the keyboard layout "us intl", and a session bus
whose accessibility bus is up and enabled. A failing script is printed with its seed; run
again with that seed and a count of 1 to replay it."""

import itertools
import os
import random
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from Xlib import X, XK, display  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

XK.load_keysym_group("xkb")  # dead keys
# A busy machine answers slowly: wait for the program's answers as long as the checks do.
Atspi.set_timeout(20000, 60000)

from answers_over_atspi import (  # noqa: E402
    LOOK, TEXTS, close_window, descendants, fail, fresh, named_widgets, only, registered,
    started_with_output, wait_for)

DELAY = 1  # seconds of the wait the first run's input comes in
STARTED = TEXTS["started_forward"]
SKY, YELLOW = (bytes.fromhex(LOOK[tone][1:]) for tone in ("normal_tone", "warning_tone"))
BUTTONS = ["Set timer", "Move forward", "Stop", "Reverse"]
# Typed into the entry: only 0 as a digit, so that no delay but DELAY and 0 is ever set and a
# settled program is known by DELAY seconds without a change.
TYPED = {"0": ["0"], "x": ["x"], "é": ["dead_acute", "e"], "ü": ["shift+dead_diaeresis", "u"],
         " ": ["space"], "⌫": ["BackSpace"]}
# Typed through IBus's Japanese engine Anthy, in hiragana, which holds what is typed as a word
# it converts: "→" converts the word 0 (Space) and takes the conversion (Return).
CONVERTED = {"0": ["0"], "→": ["0", "space", "Return"], " ": ["space"], "⌫": ["BackSpace"]}
KEYS = ["Tab", "shift+Tab", "Return", "space", "ctrl+a", "End", "Home", "Escape"]
# What the scripts type, set by main: TYPED, or CONVERTED under Anthy.
typing = TYPED


def make_script(seed):
    """A list of steps, each a tuple whose first item names what the hand does."""
    rng = random.Random(seed)
    dragged_over = "x0é" if typing is TYPED else "0→"
    targets = BUTTONS + ["entry", "entry", "picture"]
    steps = []
    for _ in range(rng.randint(2, 7)):
        kind = rng.choices(["click", "elsewhere", "drag", "type", "key", "menu", "wheel", "drop"],
                           [6, 1, 2, 4, 3, 1, 1, 1])[0]
        if kind == "click":
            steps.append(("click", rng.choice(targets), rng.uniform(0.2, 0.8)))
        elif kind == "elsewhere":
            steps.append(("elsewhere", rng.choice(BUTTONS), rng.choice(targets)))
        elif kind == "drag":
            if rng.random() < 0.6:  # over text, where a drag selects
                steps.append(("click", "entry", rng.uniform(0.2, 0.8)))
                steps.append(("type", "".join(rng.choices(dragged_over, k=rng.randint(3, 7)))))
            steps.append(("drag", rng.uniform(0.02, 0.98), rng.uniform(0.02, 0.98),
                          rng.randint(4, 10)))
        elif kind == "type":
            steps.append(("type", "".join(rng.choices(list(typing), k=rng.randint(1, 4)))))
        elif kind == "key":
            steps.append(("key", rng.choice(KEYS)))
        elif kind == "menu":
            steps.append(("menu", rng.choice([["Escape"], ["Up", "Return"], ["Down"]])))
        elif kind == "wheel":
            steps.append(("wheel", rng.choice(targets), rng.choice([4, 5]), rng.randint(1, 30)))
        else:
            steps.append(("drop", rng.choice(["entry", "entry", "Stop"]), rng.uniform(0.05, 0.95)))
    if rng.random() < 0.3:  # a hand resting, so that later input meets a later wait
        steps.insert(rng.randint(0, len(steps)), ("pause", rng.uniform(0.3, 1.5)))
    if rng.random() < 0.2:
        steps.insert(rng.randint(0, len(steps)), ("close",))
    return steps


# Played first, each under the name that seeds its hand's pauses: faults found before. A close
# during the wait of a start that was itself held; a drag over text with a hand's pauses between
# its moves; seed 29, a drag begun near a double click long after it (carried out at once, the
# two made a triple click, which selects all); seed 106, a drop held during a wait and a second
# drag begun during it and dropped after it (carried out through the window, the first ended
# the window's record of the second, which was lost); seed 134 and fixed 3, a warning that moves
# the entry down, then a click or a drop aimed at the entry where it was shown (carried out where
# the entry no longer was, they missed it); seeds 76 and 83, a letter composed from a dead key
# while input carried out had given the entry the focus, and a held press still to be carried
# out before it moved the focus on (the letter went to the entry all the same); seed 53 and
# fixed 4, a dead key held behind a click and the key after it typed while that click was
# being carried out, into the entry the click before had focused (the input method took the
# second key on arrival, ahead of the dead key: "e" for "é"); seed 956 and fixed 5, a dead key
# held, then a press on the drag source's window, which the window manager made the active
# window before the key was carried out (the input method, following no focus, let it pass:
# "u" for "ü"); seed 519, a double click on the entry made while the held input before it was
# being carried out (the copies carried out were made with the real mouse, and Qt measured the
# second click against them: no word selected).
FIXED = [
    ("fixed 1", [("click", "Stop", 0.5), ("click", "Reverse", 0.5),
                 ("click", "Move forward", 0.5), ("pause", 1.2), ("close",)]),
    ("fixed 2", [("click", "entry", 0.5), ("type", "x0x0x0x"), ("drag", 0.02, 0.95, 10)]),
    (29, make_script(29)),
    (106, make_script(106)),
    (134, make_script(134)),
    ("fixed 3", [("click", "Reverse", 0.3), ("click", "picture", 0.5), ("drop", "entry", 0.5)]),
    (76, make_script(76)),
    (83, make_script(83)),
    (53, make_script(53)),
    ("fixed 4", [("click", "entry", 0.5), ("pause", 0.3), ("click", "entry", 0.5),
                 ("key", "dead_acute"), ("pause", 0.45), ("key", "e")]),
    (956, make_script(956)),
    ("fixed 5", [("click", "entry", 0.5), ("type", "ü0"), ("drop", "entry", 0.5)]),
    (519, make_script(519)),
]

# Played first through Anthy, in the same way: seed 21, keys typed while held input was carried
# out, in the waits that keep held presses apart, reached IBus on arrival, ahead of held keys
# still to come (the toolkit asks whether the focus takes text together with its hints, and the
# answer "no" was given only to the question alone).
FIXED_THROUGH_ANTHY = [21]


class Hand:
    """Real input through XTest, with the pauses a hand leaves between moves and keys."""

    def __init__(self, rng):
        self.screen = display.Display()
        self.rng = rng

    def pause(self, low=0.02, high=0.05):
        self.screen.sync()
        time.sleep(self.rng.uniform(low, high))

    def move(self, x, y):
        xtest.fake_input(self.screen, X.MotionNotify, x=int(x), y=int(y))
        self.pause()

    def glide(self, start, end, moves):
        """Moves from start to end in equal steps, with a hand's pauses; start is where it is."""
        for i in range(1, moves + 1):
            self.move(start[0] + (end[0] - start[0]) * i / moves,
                      start[1] + (end[1] - start[1]) * i / moves)

    def button(self, number, down):
        xtest.fake_input(self.screen, X.ButtonPress if down else X.ButtonRelease, number)
        if not down:
            self.see_click_land()
        self.pause()

    def see_click_land(self):
        """Waits up to 30 s until no button is down as the server sees it. openbox holds a click's
        pointer events until it has focused the window, while keys go on; a hand sees its click
        land before it types, and keys typed at once reached the program first under load."""
        any_button = X.Button1Mask | X.Button2Mask | X.Button3Mask | X.Button4Mask | X.Button5Mask
        deadline = time.monotonic() + 30
        while self.screen.screen().root.query_pointer().mask & any_button:
            if time.monotonic() > deadline:
                raise RuntimeError("a pointer button was still down 30 s after its release")
            time.sleep(0.005)

    def aim(self, where):
        """Moves to where() is and looks again, as a hand follows what it looks at: input carried
        out just then may move the target (a warning moves what is below it), and then the hand
        moves once more. What follows the last look comes at once."""
        point = where()
        self.move(*point)
        if (again := where()) != point:
            self.move(*again)

    def click(self, where, button=1):
        self.aim(where)
        self.button(button, True)
        self.button(button, False)

    def keycode(self, name):
        keysym = XK.string_to_keysym(name)
        codes = self.screen.keysym_to_keycodes(keysym)
        for code, index in codes:
            if index in (0, 1):
                return code, index == 1
        raise RuntimeError(f"no key gives {name} in this keyboard layout")

    def key(self, chord):
        *modifiers, name = chord.split("+")
        code, shifted = self.keycode(name)
        held = [self.keycode({"shift": "Shift_L", "ctrl": "Control_L"}[m])[0] for m in modifiers]
        if shifted and "shift" not in modifiers:
            held.append(self.keycode("Shift_L")[0])
        for modifier in held:
            xtest.fake_input(self.screen, X.KeyPress, modifier)
        xtest.fake_input(self.screen, X.KeyPress, code)
        self.pause(0.01, 0.03)
        xtest.fake_input(self.screen, X.KeyRelease, code)
        for modifier in reversed(held):
            xtest.fake_input(self.screen, X.KeyRelease, modifier)
        self.pause()


def box_text(box):
    return f"{box.width}x{box.height} at {box.x},{box.y}"


def centre(box, across=0.5):
    return box.x + box.width * across, box.y + box.height // 2


class NotOnTheBus(Exception):
    """The program did not show up on the accessibility bus, which a loaded machine's registry
    was seen to miss now and then after dozens of programs."""


class SourceNotShown(Exception):
    """The drag source's window did not show: seen now and then in a fresh Debian 13 root, with
    the whole suite starting at once, in the first script of the run."""


def while_running(process, find, seconds, step=0.05):
    """What find() gives once it gives something, polled every step while the process runs;
    None when the process ends or the time is up first."""
    deadline = time.monotonic() + seconds
    while not (found := find()):
        if time.monotonic() > deadline or process.poll() is not None:
            return None
        time.sleep(step)
    return found


def windows_of(process):
    """The X windows a process shows."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                          capture_output=True, text=True).stdout.split()


def placement(window):
    """Where the X server has a window: X, Y, WIDTH and HEIGHT, in pixels."""
    told = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                          capture_output=True, text=True).stdout
    return {name: int(value) for name, value in (line.split("=", 1) for line in told.split())
            if name in ("X", "Y", "WIDTH", "HEIGHT")}


def state_of(process):
    return "running" if process.poll() is None else f"ended with {process.returncode}"


class Program:
    """One run of the program, its widgets found through the accessibility bus, beside the
    window of a program that drags the text "x0" from it when pressed."""

    def __init__(self, path, drag_source):
        self.dragger_errors = tempfile.TemporaryFile("w+")
        self.dragged, self.dragger = started_with_output([drag_source, "x0"],
                                                         stderr=self.dragger_errors)
        self.drag_source = while_running(self.dragger, self.source_at, 20)
        if not self.drag_source:
            raise SourceNotShown(self.end_dragger())
        self.output, self.process = started_with_output(
            [path], env=dict(os.environ, QT_IM_MODULE="ibus") if typing is CONVERTED else None)
        self.application = while_running(self.process, lambda: registered(self.process.pid), 30,
                                         step=0.1)
        if not self.application:
            self.end()
            raise NotOnTheBus(f"{state_of(self.process)}, windows {self.windows()}")
        self.message_line = only(wait_for(
            "no notification shows the hint",
            lambda: [a for a in descendants(self.application)
                     if a.get_role() == Atspi.Role.NOTIFICATION and a.get_name() == TEXTS["hint"]]),
            "notifications showing the hint")
        everything = list(descendants(self.application))
        self.frame = self.application.get_child_at_index(0)
        self.named = named_widgets(everything)
        self.widgets = everything
        self.watch_for_moves()

    def watch_for_moves(self):
        """From now on, notes whether a widget the hand looks at moves (see main)."""
        self.seen_at, self.moved = {}, False

    def drag_source_said(self, word):
        """How many times the drag source has said the word: "accepted" when a drag over a
        window that takes it begins to show so, "ended" when a drag is over."""
        self.dragged.seek(0)
        return self.dragged.read().split().count(word)

    def windows(self):
        return windows_of(self.process)

    def x_geometry(self):
        """The program's windows as the X server places them, to compare with what it tells."""
        return "; ".join("{WIDTH}x{HEIGHT} at {X},{Y}".format(**placement(window))
                         for window in self.windows()) or "none shown"

    def end_dragger(self):
        """Ends a drag source whose window never showed; says what it was doing."""
        state = state_of(self.dragger)
        windows = subprocess.run(["xdotool", "search", "--pid", str(self.dragger.pid)],
                                 capture_output=True, text=True).stdout.split()
        self.dragger.kill()
        self.dragger.wait()
        self.dragger_errors.seek(0)
        errors = " / ".join(self.dragger_errors.read().splitlines()[-3:])
        self.dragger_errors.close()
        return f"{state}, windows (shown or not) {windows}, error output {errors!r}"

    def source_at(self):
        """The middle of the drag source's window once it shows, or None."""
        found = windows_of(self.dragger)
        if not found:
            return None
        values = placement(found[0])
        return values["X"] + values["WIDTH"] // 2, values["Y"] + values["HEIGHT"] // 2

    def box(self, name):
        """Where a widget is now: a warning on the message line moves what is below it, and a
        hand aims at what it sees."""
        box = fresh(self.named[name], lambda a: a.get_extents(Atspi.CoordType.SCREEN))
        where = (box.x, box.y, box.width, box.height)
        self.moved |= self.seen_at.setdefault(name, where) != where
        return box

    def message(self):
        return fresh(self.message_line, Atspi.Accessible.get_name)

    def tone(self):
        box = self.frame.get_extents(Atspi.CoordType.SCREEN)
        screen = display.Display()
        image = screen.screen().root.get_image(box.x, box.y, box.width, box.height,
                                               X.ZPixmap, 0xFFFFFFFF).data
        screen.close()
        pixels = {bytes(image[i:i + 3]) for i in range(0, len(image), 4)}
        if bytes(reversed(YELLOW)) in pixels:
            return "warning"
        return "normal" if bytes(reversed(SKY)) in pixels else "theme"

    def state(self):
        entry = self.named["entry"]
        entry.clear_cache()
        selections = [(s.start_offset, s.end_offset) for s in
                      (Atspi.Text.get_selection(entry, i)
                       for i in range(Atspi.Text.get_n_selections(entry)))]
        focused = [a.get_name() or a.get_role_name() for a in self.widgets
                   if fresh(a, Atspi.Accessible.get_state_set).contains(Atspi.StateType.FOCUSED)]
        self.output.seek(0)
        return {
            "message": self.message(),
            "tone": self.tone(),
            "entry": Atspi.Text.get_text(entry, 0, -1),
            "selection": selections,
            "focus": focused,
            "picture": fresh(self.named["picture"], Atspi.Accessible.get_name),
            "windows": fresh(self.application, Atspi.Accessible.get_child_count),
            "output": self.output.read(),
        }

    def ended_within(self, seconds):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def end(self):
        """Closes both windows as a window manager's close button does, so that the
        accessibility registry lets go of both programs at once; kills what remains."""
        for process in (self.process, self.dragger):
            if process.poll() is None and subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                    capture_output=True, check=False).stdout.split():
                close_window(process.pid)
                try:
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    pass
            if process.poll() is None:
                process.kill()
                process.wait()
        self.output.close()
        self.dragged.close()
        self.dragger_errors.close()


def play(hand, program, step):
    kind, box = step[0], program.box
    if kind == "click":
        hand.click(lambda: centre(box(step[1]), step[2]))
    elif kind == "elsewhere":
        hand.aim(lambda: centre(box(step[1])))
        hand.button(1, True)
        hand.glide(centre(box(step[1])), centre(box(step[2]), 0.3), 5)
        hand.button(1, False)
    elif kind == "drag":
        _, begin, finish, moves = step
        hand.aim(lambda: centre(box("entry"), begin))
        hand.button(1, True)
        for i in range(1, moves + 1):
            hand.move(*centre(box("entry"), begin + (finish - begin) * i / moves))
        hand.button(1, False)
    elif kind == "type":
        for letter in step[1]:
            for key in typing[letter]:
                hand.key(key)
    elif kind == "key":
        hand.key(step[1])
    elif kind == "menu":
        hand.key("shift+F10")
        hand.pause(0.1, 0.2)
        for key in step[1]:
            hand.key(key)
    elif kind == "wheel":
        hand.aim(lambda: centre(box(step[1])))
        for _ in range(step[3]):
            hand.button(step[2], True)
            hand.button(step[2], False)
    elif kind == "drop":
        source, said = program.drag_source, program.drag_source_said
        dragging, accepted, ended = said("dragging"), said("accepted"), said("ended")
        hand.move(source[0], source[1])
        hand.button(1, True)
        # Of the window, only the entry takes a drop, and a drag source tells the target no
        # position while it waits for the answer to the last one: released soon after crossing
        # the entry, a drop meant for a button could land in the entry, or not, as the load has
        # it. So a drop for a button comes from beside the window, along the button row.
        end = centre(box(step[1]), step[2])
        path = [source, end] if step[1] == "entry" else [source, (source[0], end[1]), end]
        for start, stop in zip(path, path[1:]):
            hand.glide(start, stop, 8 // (len(path) - 1))
        # A hand drops once the pointer shows that the entry takes the text, following the
        # entry if input carried out meanwhile moved it, and sees the drag end before it goes on.
        # Meanwhile it trembles a pixel up and down: a drag source tells the target no position
        # while it waits for the answer to the last one, and none again for a pointer at rest,
        # so on a loaded machine a drag held still can keep an answer given short of the entry.
        def trembling(up):
            x, y = centre(box(step[1]), step[2])
            return x, y + up

        trembles = itertools.cycle((1, 0))

        def over_the_entry():
            if said("accepted") == accepted:
                up = next(trembles)
                hand.aim(lambda: trembling(up))
            return said("accepted") > accepted
        if step[1] == "entry":
            wait_for(lambda: "the entry never showed that it takes the drop (the drag "
                     f"{'began' if said('dragging') > dragging else 'never began'})",
                     over_the_entry)
        hand.button(1, False)
        wait_for("the drag never ended", lambda: said("ended") > ended)
    elif kind == "pause":
        hand.pause(step[1], step[1])
    elif kind == "close":
        close_window(program.process.pid)


def settled_state(program):
    """The state once nothing has changed for longer than a wait lasts."""
    last, since = None, time.monotonic()
    deadline = since + 60
    while time.monotonic() < deadline:
        if program.process.poll() is not None:
            fail(f"the program ended by itself with status {program.process.returncode}")
        now = program.state()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since > DELAY + 0.8:
            return last
        time.sleep(0.1)
    fail("the program never settled")


def run(path, drag_source, seed, script, during_wait, pauses):
    """Plays the script during the wait of a start or after it; returns the end state, or
    None for a script that closed the window (the program then ended as it should), and whether
    a widget moved while the hand played."""
    # The same pauses in both runs: a gap near the double-click interval must not make a double
    # click in one run only.
    hand = Hand(random.Random(pauses))
    for attempt in range(3):
        try:
            program = Program(path, drag_source)
            break
        except NotOnTheBus as what:
            print(f"note: seed {seed}: the program did not show up on the accessibility bus"
                  f" ({what}); started again", flush=True)
        except SourceNotShown as what:
            print(f"note: seed {seed}: the drag source's window did not show ({what});"
                  " started again", flush=True)
    else:
        fail(f"seed {seed}: the program or the drag source never showed up, three times")
    try:
        hand.click(lambda: centre(program.box("entry")))
        hand.key(str(DELAY))
        if typing is CONVERTED:  # the word taken: Qt 6.8 drops one still held when focus moves
            hand.key("Return")
        hand.click(lambda: centre(program.box("Set timer")))
        wait_for(lambda: f"the delay was not set: the message line shows {program.message()!r}"
                 f" and the entry {program.state()['entry']!r}; Set timer is told to be at "
                 f"{box_text(program.box('Set timer'))}, the window as the X"
                 f" server has it: {program.x_geometry()}",
                 lambda: program.message() == TEXTS["timer_was_set"].format(DELAY))
        hand.click(lambda: centre(program.box("Move forward")))
        if not during_wait:
            wait_for("the start was not answered", lambda: program.message() == STARTED)
        program.watch_for_moves()
        for step in script:
            try:
                play(hand, program, step)
            except (SystemExit, RuntimeError) as failure:
                what = failure.code if isinstance(failure, SystemExit) else f"FAIL: {failure}"
                sys.exit(f"{what}\nseed {seed}, played {'during' if during_wait else 'after'}"
                         f" the wait, at step {step}\nscript: {script}")
            if step[0] == "close":
                status = program.ended_within(1.0)
                if status != 0:
                    when = "during" if during_wait else "after"
                    fail(f"seed {seed}: a close {when} the wait left the program "
                         f"{'running after 1 s' if status is None else f'ending with {status}'}"
                         f"\nscript: {script}")
                return None, program.moved
        for name in list(program.seen_at):  # a widget looked at once may have moved since
            program.box(name)
        return settled_state(program), program.moved
    finally:
        program.end()


def main():
    global typing
    path, drag_source = sys.argv[1], sys.argv[2]
    if sys.argv[3] == "anthy":
        typing = CONVERTED
        del sys.argv[3]
    # The fixed scripts replay faults found before as they were found: with their own pauses,
    # also when played again (below).
    fixed = sys.argv[3] == "fixed"
    if fixed:
        part, parts = (int(sys.argv[4]), int(sys.argv[5])) if len(sys.argv) > 5 else (1, 1)
        fixed_scripts = FIXED if typing is TYPED else [
            (seed, make_script(seed)) for seed in FIXED_THROUGH_ANTHY]
        scripts = fixed_scripts[part - 1::parts]
    else:
        first, count = int(sys.argv[3]), int(sys.argv[4])
        scripts = [(seed, make_script(seed)) for seed in range(first, first + count)]
    for seed, script in scripts:
        # The hand aims where it sees a widget. Should a wait end while it plays, a warning that
        # input carried out then puts up moves widgets under its eyes in that run, and its later
        # clicks and drags meet them elsewhere than in the other run: the script as played is
        # not the same, which the program cannot tell from a hand that meant those points. A
        # pair that ends otherwise after a widget moved while the hand played is played again
        # with other pauses, so that the wait ends elsewhere in the script. A fixed script is
        # played again as it is: on a loaded machine its wait, too, was seen to end elsewhere
        # (seed 106 under the sanitizers), and the fault it keeps out ends otherwise every time.
        attempts = 3
        for attempt in range(attempts):
            pauses = str(seed) if attempt == 0 or fixed else f"{seed} again {attempt}"
            during, moved_during = run(path, drag_source, seed, script, True, pauses)
            after, moved_after = run(path, drag_source, seed, script, False, pauses)
            if during == after or not (moved_during or moved_after):
                break
            if attempt + 1 < attempts:
                print(f"note: seed {seed}: a widget moved while the hand played and the ends"
                      f" differ; played again{'' if fixed else ' with other pauses'}", flush=True)
        if during != after:
            differences = "\n".join(f"  {key}: during the wait {during[key]!r}, after it "
                                    f"{after[key]!r}" for key in during
                                    if during[key] != after[key])
            moved = ", ".join(name for name, flag in (("during", moved_during),
                                                      ("after", moved_after)) if flag)
            fail(f"seed {seed}: the script ended otherwise during a wait\n"
                 f"script: {script}\n{differences}\n"
                 f"  a widget moved while the hand played: {moved or 'in neither run'}")
        print(f"seed {seed}: {len(script)} steps, same end state"
              f"{' (closed)' if during is None else ''}", flush=True)
    print(f"{len(scripts)} scripts: no difference", flush=True)


if __name__ == "__main__":
    main()
