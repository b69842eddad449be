# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Loaded by Orca at start: every line Orca sends to speech is also written, one at a time and
# at once, to the file named by ORCA_SPEECH_LOG.
import logging
import os

_speech_log = logging.FileHandler(os.environ["ORCA_SPEECH_LOG"], encoding="utf-8")
logging.getLogger("speech").addHandler(_speech_log)
logging.getLogger("speech").setLevel(logging.INFO)
