#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Median milliseconds of Pillow's full decode of a PNG, as a user would script it:
Image.open(f).load(), or with "rgba" Image.open(f).convert("RGBA"), which also gives every pixel
its colour (load() leaves a palette picture's pixels as indices into its palette).
Usage: pillow_decode.py FILE RUNS [rgba]"""
import statistics
import sys
import time

from PIL import Image

Image.MAX_IMAGE_PIXELS = None  # the pictures are ours
path, runs = sys.argv[1], int(sys.argv[2])
to_rgba = len(sys.argv) > 3 and sys.argv[3] == "rgba"
times = []
for _ in range(runs):
    start = time.perf_counter()
    with Image.open(path) as picture:
        if to_rgba:
            picture.convert("RGBA")
        else:
            picture.load()
    times.append((time.perf_counter() - start) * 1000)
print(f"{statistics.median(times):.1f}")
