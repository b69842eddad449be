#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Draws the application icon as SVG and renders the hicolor PNG sizes beside it.

Run from anywhere: python3 desktop/draw_icon.py (needs rsvg-convert, from librsvg2-bin, and
optipng). The PNGs are stored unfiltered: smaller for this flat drawing, and cheaper to read for
the window icon at every start.
"""
import math
import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
NAME = "io.github.motorcontrol.MotorControl"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def point(angle, r, cx=128, cy=128):
    a = math.radians(angle)
    return cx + r * math.cos(a), cy + r * math.sin(a)


# A motor seen from its shaft end on a dark tile, with a green arrow turning clockwise.
sx, sy = point(160, 92)
ex, ey = point(20, 92)
tip = point(38, 92)
wing = [point(16, 92 + d) for d in (-24, 24)]
SVG = f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <rect x="8" y="8" width="240" height="240" rx="48" fill="#2d2d2d" stroke="#4a4a4a" stroke-width="4"/>
  <path d="M{sx:.1f} {sy:.1f} A92 92 0 1 1 {ex:.1f} {ey:.1f}" fill="none" stroke="#4cd964" stroke-width="18" stroke-linecap="round"/>
  <polygon points="{tip[0]:.1f},{tip[1]:.1f} {wing[0][0]:.1f},{wing[0][1]:.1f} {wing[1][0]:.1f},{wing[1][1]:.1f}" fill="#4cd964"/>
  <circle cx="128" cy="128" r="62" fill="#7b8690" stroke="#d3dae0" stroke-width="6"/>
  <circle cx="128" cy="128" r="40" fill="#5d6771"/>
  <circle cx="128" cy="128" r="16" fill="#e4e8ec"/>
</svg>
"""

svg_path = HERE / "icons" / f"{NAME}.svg"
svg_path.write_text(SVG)
for size in SIZES:
    picture = HERE / "icons" / f"{NAME}-{size}.png"
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(picture),
                    str(svg_path)], check=True)
    subprocess.run(["optipng", "-quiet", "-f0", "-o2", str(picture)], check=True)
