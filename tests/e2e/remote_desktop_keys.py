#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Types into a GNOME session that has no screen of its own (mutter or GNOME Shell started
--headless), as GNOME's remote desktop does: through mutter's remote desktop interface on the
session bus, a key at a time with a hand's pauses.

Usage: remote_desktop_keys.py COMMAND...
Each COMMAND is "type:TEXT" (its characters), or an X key name ("Return"), after modifiers
("ctrl+a"), pressed and let go.
The remote desktop session is the caller's own: mutter takes keys only from the connection
that made it, so one connection makes it and types everything."""

import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
from Xlib import XK  # noqa: E402

MUTTER = "org.gnome.Mutter.RemoteDesktop"
PAUSE = 0.06  # seconds between a key's press and release, and between keys
MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "super": "Super_L"}


def keysym_of(name):
    keysym = XK.string_to_keysym(name)
    if keysym == 0 and len(name) == 1:
        keysym = ord(name) if ord(name) < 0x100 else 0x1000000 + ord(name)
    if keysym == 0:
        sys.exit(f"remote_desktop_keys.py: no key is named {name!r}")
    return keysym


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)

    def call(path, interface, method, arguments=None, reply=None):
        return bus.call_sync(MUTTER, path, interface, method, arguments,
                             GLib.VariantType(reply) if reply else None,
                             Gio.DBusCallFlags.NONE, 10000)

    (session,) = call("/org/gnome/Mutter/RemoteDesktop", MUTTER, "CreateSession",
                      reply="(o)").unpack()
    session_interface = MUTTER + ".Session"
    call(session, session_interface, "Start")
    try:
        for command in sys.argv[1:]:
            keys = list(command[5:]) if command.startswith("type:") else [command]
            for key in keys:
                # A key with modifiers held down (ctrl+a): each pressed in turn, let go backwards.
                names = ["space"] if key == " " else [MODIFIERS.get(name, name)
                                                      for name in key.split("+")]
                keysyms = [keysym_of(name) for name in names]
                for keysym, pressed in [(k, True) for k in keysyms] + [
                        (k, False) for k in reversed(keysyms)]:
                    call(session, session_interface, "NotifyKeyboardKeysym",
                         GLib.Variant("(ub)", (keysym, pressed)))
                    time.sleep(PAUSE)
    finally:
        call(session, session_interface, "Stop")


if __name__ == "__main__":
    main()
