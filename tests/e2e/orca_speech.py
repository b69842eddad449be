#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""With the Orca screen reader running, presses the program's buttons from the keyboard as a
blind user does and checks that Orca speaks each answer once, without the focus moving to it.

Usage: orca_speech.py SPEECH_LOG PROGRAM
Orca must be running and writing what it speaks to SPEECH_LOG: as lines "SPEECH OUTPUT: 'text'"
(orca/orca-customizations.py), or as the JSON records of Orca's own testing interface."""

import json
import pathlib
import re
import subprocess
import sys
import time

# The texts the C++ tests expect too, from the one table all tests read.
TEXTS = json.loads((pathlib.Path(__file__).parent.parent / "expected" / "texts.json").read_text())


def said(key):
    """The text of KEY as Orca speaks it: its lines run into one."""
    return " ".join(TEXTS[key].split())


# Each step: the keys pressed (xdotool names) and the answer Orca must speak. The focus starts
# in the entry; the row after it is Set timer, Move forward, Stop, Reverse.
STEPS = [
    (["Tab", "Tab", "space"], said("started_forward")),
    (["space"], said("already_forward")),
    (["Tab", "Tab", "space"], said("warning_b")),
    (["shift+Tab", "space"], said("motor_stopped")),
    (["space"], said("already_stopped")),
    (["space"], said("already_stopped")),  # the same answer again is spoken again
    (["Tab", "space"], said("started_reverse")),
    (["shift+Tab", "shift+Tab", "space"], said("warning_a")),
    (["shift+Tab", "shift+Tab", "7", "Return"], said("timer_was_set").format(7)),
    (["x", "Return"], said("not_an_integer")),
]


def fail(what):
    sys.exit(f"FAIL: {what}")


def spoken(log):
    """Every utterance Orca has sent to speech so far, in order, white space made single. Orca 48
    speaks the role of a notification apart from its text: the two count as one utterance, as
    Orca 43 speaks them."""
    with open(log, encoding="utf-8") as lines:
        text = lines.read()
    if text.startswith("{"):
        # Only whole lines: Orca may be writing the last one.
        records = [json.loads(line) for line in text.splitlines(keepends=True) if line.endswith("\n")]
        found = [record["text"] for record in records if record.get("kind") == "speech"]
    else:
        found = re.findall(r"^SPEECH OUTPUT: '(.*?)'$(?=\n(?:SPEECH OUTPUT: |\Z))", text,
                           re.S | re.M)
    utterances = []
    for utterance in (" ".join(found_text.split()) for found_text in found):
        if utterances and utterances[-1] == "notification":
            utterances[-1] += " " + utterance
        else:
            utterances.append(utterance)
    return utterances


def wait_until_spoken(log, after, wanted, what, seconds=20):
    """Waits until an utterance after the first AFTER ones contains WANTED."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if any(wanted in utterance for utterance in spoken(log)[after:]):
            return
        time.sleep(0.05)
    fail(f"{what}: Orca never said {wanted!r}; it said {spoken(log)[after:]!r}")


def main():
    log, program_path = sys.argv[1:3]
    program = subprocess.Popen([program_path], stdout=subprocess.DEVNULL)
    try:
        window = subprocess.run(
            ["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--pid",
             str(program.pid)], capture_output=True, text=True, check=False).stdout.split()
        if not window:
            fail("the program showed no window")
        # What a window manager does for a new window: give it the keyboard.
        subprocess.run(["xdotool", "windowfocus", window[0]], check=True)
        wait_until_spoken(log, 0, "Start-up delay in seconds", "the entry's focus was not spoken")

        marks = []
        for keys, answer in STEPS:
            marks.append(len(spoken(log)))
            subprocess.run(["xdotool", "key", "--delay", "50"] + keys, check=True)
            wait_until_spoken(log, marks[-1], f"notification {answer}", f"after {keys}")
            print(f"{' '.join(keys)}: Orca said {answer!r}")
        # Each answer once, in the stretch between its keys and the next step's.
        marks.append(len(spoken(log)))
        everything = spoken(log)
        for (keys, answer), start, end in zip(STEPS, marks, marks[1:]):
            times = sum(f"notification {answer}" in utterance for utterance in everything[start:end])
            if times != 1:
                fail(f"after {keys} Orca said {answer!r} {times} times: {everything[start:end]!r}")
        print("every answer was spoken once")
    finally:
        program.kill()


if __name__ == "__main__":
    main()
