#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# The program with the Orca screen reader, as a blind user runs it: Xvfb, a private D-Bus
# session with its accessibility bus, Orca with speech through speech-dispatcher and espeak-ng
# (into ALSA's null device), and orca_speech.py pressing keys and reading what Orca says.
# Usage: orca_under_xvfb.sh PROGRAM
set -euo pipefail
here=$(dirname "$(realpath "$0")")
program=$(realpath "$1")
source "$here/xvfb_lib.sh"
python=/usr/bin/python3 # Orca's own Python, not one earlier on the PATH
require_tools Xvfb xdotool dbus-run-session orca speech-dispatcher espeak-ng "$python"
start_session
home="$work/home"
mkdir -p "$home/config/speech-dispatcher" "$home/orca"
cp "$here/orca/speechd.conf" "$home/config/speech-dispatcher/"
cp "$here/orca/user-settings.conf" "$here/orca/orca-customizations.py" "$home/orca/"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" ORCA_SPEECH_LOG="$work/speech.log"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON XDG_RUNTIME_DIR
: >"$ORCA_SPEECH_LOG"
status=0
env -u DISPLAY dbus-run-session -- env DISPLAY="$DISPLAY" bash -c '
    orca --user-prefs="$HOME/orca" >"$HOME/orca.out" 2>&1 &
    orca_pid=$!
    status=0
    "$@" || status=$?
    kill -KILL "$orca_pid" # its own shutdown is not under test, and can hang on a dead bus
    wait "$orca_pid" 2>/dev/null || true
    exit "$status"' -- "$python" "$here/orca_speech.py" "$ORCA_SPEECH_LOG" "$program" \
    2> >(grep -vE '^(dbus-daemon\[|SpiRegistry daemon)' >&2) || status=$?
# speech-dispatcher ends by itself a second after Orca; one left behind is ended here.
pkill -f "speech-dispatcher.*$home" || true
[ "$status" -eq 0 ] || { echo "Orca's own output: $(cat "$home/orca.out")"; exit "$status"; }
