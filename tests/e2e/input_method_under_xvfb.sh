#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Dead keys typed during a wait, through Qt's compose input method and through IBus
# (input_method_over_atspi.py), with the keyboard layout "us intl", in a private D-Bus session
# whose accessibility bus is switched on and which runs an IBus daemon with its US international
# engine. IBus sets the keyboard layout of the engine it takes: with its plain US engine the dead
# keys were gone from the layout, xdotool typed each through a key it mapped for a moment, and on
# a busy machine the program read that key after the mapping was undone (a plain "e" for "é").
# Anthy, IBus's Japanese engine, is set to start in hiragana (use_ibus_home_with_anthy_in_hiragana).
# For fcitx5 its daemon runs in the same session, with Pinyin its input method (and IBus's name on
# the bus left to IBus).
# Usage: input_method_under_xvfb.sh PROGRAM compose|ibus|anthy|fcitx5...
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/xvfb_lib.sh"
python=/usr/bin/python3
require_tools Xvfb xdotool setxkbmap dbus-run-session gdbus ibus-daemon ibus "$python"
if [[ " $* " == *" anthy "* ]] && [ ! -e /usr/share/ibus/component/anthy.xml ]; then
    echo "SKIP: ibus-anthy is not installed"
    exit 77
fi
if [[ " $* " == *" fcitx5 "* ]] && { ! command -v fcitx5 >/dev/null ||
    ! compgen -G '/usr/lib/*/fcitx5/libpinyin.so' >/dev/null ||
    ! compgen -G '/usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so' >/dev/null; }; then
    echo "SKIP: fcitx5, its Pinyin engine (fcitx5-pinyin) or its Qt 6 module (fcitx5-frontend-qt6) is not installed"
    exit 77
fi
"$python" -c 'import gi, Xlib; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "SKIP: python3-gi, gir1.2-atspi-2.0 or python3-xlib is not installed"; exit 77; }
start_session
setxkbmap -layout us -variant intl
use_ibus_home_with_anthy_in_hiragana
mkdir -p "$HOME/.config/fcitx5"
printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=pinyin' '' \
    '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=pinyin' \
    'Layout=' '' '[GroupOrder]' '0=Default' >"$HOME/.config/fcitx5/profile"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON IBUS_ADDRESS
# The script imports the answers test's helpers: no compiled copy is left in the source tree.
export PYTHONDONTWRITEBYTECODE=1
with_accessibility_bus bash -c '
    set -e
    ibus-daemon --daemonize --panel=disable --emoji-extension=disable
    if [[ " $* " == *" fcitx5 "* ]]; then
        fcitx5 -d --disable=ibusfrontend,notificationitem,wayland,waylandim,classicui,kimpanel \
            >"$HOME/fcitx5.log" 2>&1
        # Asked of the bus, not of fcitx5: a question to a name nobody holds yet would have the
        # bus start a second fcitx5.
        fcitx5_runs() {
            gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
                --method org.freedesktop.DBus.NameHasOwner org.fcitx.Fcitx5 2>/dev/null | grep -q true
        }
        for _ in $(seq 100); do
            fcitx5_runs && break
            sleep 0.1
        done
        fcitx5_runs || { echo "FAIL: fcitx5 did not start: $(cat "$HOME/fcitx5.log")"; exit 1; }
    fi
    for _ in $(seq 100); do
        ibus engine xkb:us:intl:eng 2>/dev/null && break
        sleep 0.1
    done
    [ "$(ibus engine)" = xkb:us:intl:eng ] ||
        { echo "FAIL: IBus did not take its US international engine"; exit 1; }
    setxkbmap -query | grep -q "^variant: *intl$" ||
        { echo "FAIL: the keyboard layout is not us intl: $(setxkbmap -query)"; exit 1; }
    IBUS_ADDRESS=$(ibus address) exec "$@"' -- "$python" "$here/input_method_over_atspi.py" "$@" \
    2> >(grep -vE '^(\(ibus-portal:[0-9]+\): GLib-GIO-WARNING|$)' >&2)
