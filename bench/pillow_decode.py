#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Median milliseconds of Pillow's full decode of a PNG, as a user would script it:
Image.open(f).load(). Usage: pillow_decode.py FILE RUNS"""
import statistics
import sys
import time

from PIL import Image

Image.MAX_IMAGE_PIXELS = None  # the pictures are ours
path, runs = sys.argv[1], int(sys.argv[2])
times = []
for _ in range(runs):
    start = time.perf_counter()
    with Image.open(path) as picture:
        picture.load()
    times.append((time.perf_counter() - start) * 1000)
print(f"{statistics.median(times):.1f}")
