#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Where a widget of the running program is, and what its message line says, asked over the
accessibility bus as a screen reader or a magnifier asks: for the scripts, which find widgets by
what they are, not by how they look.

Usage: widget_place.py PID WINDOW box NAME
           prints "X Y WIDTH HEIGHT" of the widget inside the X window WINDOW: a button by its
           label, "entry" (the editable text) or "picture"; WINDOW 0: inside the window as the
           program knows it (on Wayland, all it knows)
       widget_place.py PID WINDOW character NAME OFFSET
           prints "X Y WIDTH HEIGHT" of the character at OFFSET of the widget's text, inside the
           X window WINDOW as above, once the text has that many characters (up to 5 s); fails
           unless the character at the middle of that box is told to be that one
       widget_place.py PID WINDOW message
           prints the text the message line shows
       widget_place.py PID WINDOW name NAME TEXT SECONDS
           waits up to SECONDS until the widget (as for box) is named TEXT, prints its name
           (exit status 1 and the name it has after the time-out)
       widget_place.py PID WINDOW changed TEXT SECONDS
           waits up to SECONDS until the message line shows another text than TEXT, prints it
           (exit status 1 and the text still shown after the time-out)
       widget_place.py PID WINDOW shows TEXT SECONDS
           waits up to SECONDS until the message line shows TEXT (as changed, the other way)
Needs a session bus whose accessibility bus is up and enabled (start_accessibility_bus)."""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from Xlib import display  # noqa: E402

from answers_over_atspi import (  # noqa: E402
    descendants, fail, fresh, named_widgets, only, registered, wait_for)

# A busy machine answers slowly: wait for the program's answers as long as the checks do.
Atspi.set_timeout(20000, 60000)


def message_line(application):
    """The notification that shows the answers; the hint is on it until the first press."""
    return only((a for a in descendants(application)
                 if a.get_role() == Atspi.Role.NOTIFICATION), "notifications")


def origin_of(window):
    """Where the X window's inside begins on the screen."""
    screen = display.Display()
    x_window = screen.create_resource_object("window", window)
    place = x_window.translate_coords(screen.screen().root, 0, 0)
    screen.close()
    return -place.x, -place.y


def main():
    pid, window, what = int(sys.argv[1]), int(sys.argv[2], 0), sys.argv[3]
    application = wait_for("the program never showed up on the accessibility bus",
                           lambda: registered(pid))
    # The window is on the bus before all of its widgets are.
    wait_for("the message line never showed the hint",
             lambda: [a for a in descendants(application)
                      if a.get_role() == Atspi.Role.NOTIFICATION])
    if what in ("box", "character"):
        widget = named_widgets(list(descendants(application))).get(sys.argv[4])
        if widget is None:
            fail(f"no button labelled {sys.argv[4]!r}, and no entry or picture of that name")
        if what == "box":
            box = fresh(widget, lambda a: a.get_extents(Atspi.CoordType.SCREEN))
        else:
            offset = int(sys.argv[5])
            wait_for(f"{sys.argv[4]} never had {offset + 1} characters",
                     lambda: fresh(widget, Atspi.Text.get_character_count) > offset, 5)
            box = fresh(widget, lambda a: Atspi.Text.get_character_extents(
                a, offset, Atspi.CoordType.SCREEN))
            # The other way round, as a screen reader's mouse review asks.
            middle = (box.x + box.width // 2, box.y + box.height // 2)
            found = fresh(widget, lambda a: Atspi.Text.get_offset_at_point(
                a, *middle, Atspi.CoordType.SCREEN))
            if found != offset:
                fail(f"the character at {middle}, the middle of the one at {offset}, is told "
                     f"to be the one at {found}")
        left, top = origin_of(window) if window else (0, 0)
        print(box.x - left, box.y - top, box.width, box.height)
    elif what == "message":
        print(fresh(message_line(application), Atspi.Accessible.get_name))
    elif what == "name":
        widget = named_widgets(list(descendants(application))).get(sys.argv[4])
        text, seconds = sys.argv[5], float(sys.argv[6])
        deadline = time.monotonic() + seconds
        while (name := fresh(widget, Atspi.Accessible.get_name)) != text:
            if time.monotonic() > deadline:
                print(name)
                sys.exit(1)
            time.sleep(0.05)
        print(name)
    elif what in ("changed", "shows"):
        line, text, seconds = message_line(application), sys.argv[4], float(sys.argv[5])
        def wanted(shown):
            return (shown != text) if what == "changed" else (shown == text)
        deadline = time.monotonic() + seconds
        while True:
            shown = fresh(line, Atspi.Accessible.get_name)
            if wanted(shown) or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        print(shown)
        sys.exit(0 if wanted(shown) else 1)
    else:
        fail(f"no such question: {what}")


if __name__ == "__main__":
    main()
