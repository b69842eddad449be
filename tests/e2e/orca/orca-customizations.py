# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Loaded by Orca at start: every text Orca sends to speech is also written, one at a time and at
# once, to the file named by ORCA_SPEECH_LOG. Orca's own speech log is a logger of Orca 43 that
# Orca 48 no longer has; the function both send each text through is the same.
import os

import orca.speech

_speech_log = open(os.environ["ORCA_SPEECH_LOG"], "a", encoding="utf-8", buffering=1)
_speak = orca.speech._speak


def _speak_and_log(text, acss, interrupt):
    _speech_log.write(f"SPEECH OUTPUT: '{text}'\n")
    _speak(text, acss, interrupt)


orca.speech._speak = _speak_and_log
