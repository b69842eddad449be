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
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" ORCA_SPEECH_LOG="$work/speech.log"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON XDG_RUNTIME_DIR
: >"$ORCA_SPEECH_LOG"
# Up to Orca 48 (Debian 13) a settings folder of the test's own is named on the command line and
# its customisations write what Orca speaks; Orca is ready once it has said so. Orca 51 keeps its
# settings in GSettings and has a testing interface of its own on D-Bus, offered when it is
# started with a secret: it writes what it speaks, one JSON record a line, to the file it is
# given, and is ready once it has taken it.
if orca --help 2>&1 | grep -q -- --user-prefs; then
    cp "$here/orca/user-settings.conf" "$here/orca/orca-customizations.py" "$home/orca/"
    orca_options=(--user-prefs="$home/orca")
    ready='grep -q "Screen reader on" "$ORCA_SPEECH_LOG"'
else
    orca_options=()
    export ORCA_TEST_RPC_SECRET="motor-test-$$"
    ready='gdbus call --session --dest org.gnome.Orca1.Service \
        --object-path /org/gnome/Orca1/Service/SpeechPresenter \
        --method org.gnome.Orca1.SpeechPresenter.SetLogFileForTesting \
        "$ORCA_TEST_RPC_SECRET" "$ORCA_SPEECH_LOG" 2>/dev/null | grep -q true'
fi
status=0
env -u DISPLAY dbus-run-session -- env DISPLAY="$DISPLAY" ready="$ready" program="$program" bash -c '
    orca "${@:3}" >"$HOME/orca.out" 2>&1 &
    orca_pid=$!
    status=0
    for _ in $(seq 200); do
        eval "$ready" && break
        sleep 0.1
    done
    if ! eval "$ready"; then
        echo "FAIL: Orca did not start: it said nothing of starting in 20 s" >&2
        status=1
    else
        "$1" "$2" "$ORCA_SPEECH_LOG" "$program" || status=$?
    fi
    kill -KILL "$orca_pid" # its own shutdown is not under test, and can hang on a dead bus
    wait "$orca_pid" 2>/dev/null || true
    exit "$status"' -- "$python" "$here/orca_speech.py" "${orca_options[@]}" \
    2> >(grep -vE '^(dbus-daemon\[|SpiRegistry daemon)' >&2) || status=$?
# speech-dispatcher ends by itself a second after Orca; one left behind is ended here.
pkill -f "speech-dispatcher.*$home" || true
[ "$status" -eq 0 ] || { echo "Orca's own output: $(cat "$home/orca.out")"; exit "$status"; }
