#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
"""Draws the three motor pictures as SVG, then renders each to a 400 by 400 PNG beside them.

Run from anywhere: python3 Images/source/draw_pictures.py (needs rsvg-convert, from
librsvg2-bin, pngquant and optipng). The SVGs are written to this folder, the PNGs to Images/.
The PNGs are palette pictures, stored unfiltered: a quarter of the bytes of a pixel to unpack,
so a change of picture reads in 0.6 ms against 1.6 ms for the same drawing in RGBA
(bench/optimisations.md).
"""
import math
import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
IMAGES = HERE.parent
CX, CY, ARC_R = 200, 185, 160


def point(angle_deg, r):
    a = math.radians(angle_deg)
    return CX + r * math.cos(a), CY + r * math.sin(a)


def motor_body():
    """A motor seen from its shaft end: housing, bolts, shaft with key, and its feet."""
    bolts = "".join(
        f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="#30363c"/>'
        for x, y in (point(a, 96) for a in (45, 135, 225, 315)))
    return f"""
  <path d="M120 280 L280 280 L305 325 L95 325 Z" fill="#59626b" stroke="#aeb7bf" stroke-width="4" stroke-linejoin="round"/>
  <rect x="70" y="320" width="260" height="18" rx="6" fill="#4a5259" stroke="#aeb7bf" stroke-width="4"/>
  <circle cx="{CX}" cy="{CY}" r="118" fill="#7b8690" stroke="#d3dae0" stroke-width="6"/>
  <circle cx="{CX}" cy="{CY}" r="82" fill="#5d6771" stroke="#9ea8b1" stroke-width="4"/>
  {bolts}
  <circle cx="{CX}" cy="{CY}" r="30" fill="#e4e8ec" stroke="#9aa3ab" stroke-width="4"/>
  <rect x="{CX - 6}" y="{CY - 30}" width="12" height="14" fill="#30363c"/>"""


def rotation_arrow(clockwise, colour):
    """An arc over the motor, lower left to lower right, with its head where it turns to."""
    start, end = 155, 25  # clockwise runs from start over the top to end
    sx, sy = point(start, ARC_R)
    ex, ey = point(end, ARC_R)
    arc = (f'<path d="M{sx:.1f} {sy:.1f} A{ARC_R} {ARC_R} 0 1 1 {ex:.1f} {ey:.1f}" fill="none" '
           f'stroke="{colour}" stroke-width="16" stroke-linecap="round"/>')
    head_angle, onward = (end, 1) if clockwise else (start, -1)
    base_x, base_y = point(head_angle - onward * 2, ARC_R)
    tip_x, tip_y = point(head_angle + onward * 15, ARC_R)
    nx, ny = math.cos(math.radians(head_angle)), math.sin(math.radians(head_angle))
    wing = 26
    head = (f'<polygon points="{tip_x:.1f},{tip_y:.1f} {base_x + wing * nx:.1f},{base_y + wing * ny:.1f} '
            f'{base_x - wing * nx:.1f},{base_y - wing * ny:.1f}" fill="{colour}"/>')
    return arc + head


def svg(*parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">'
            + "".join(parts) + "\n</svg>\n")


PICTURES = {
    "motor": svg(motor_body()),
    "motorforward": svg(rotation_arrow(True, "#4cd964"), motor_body()),
    "motorreverse": svg(rotation_arrow(False, "#ffa53a"), motor_body()),
}

for name, text in PICTURES.items():
    source = HERE / f"{name}.svg"
    source.write_text(text)
    picture = IMAGES / f"{name}.png"
    subprocess.run(["rsvg-convert", "-w", "400", "-h", "400", "-o", str(picture), str(source)],
                   check=True)
    # At most 256 colours with their transparency, undithered: the drawings have about a thousand,
    # nearly all on anti-aliased edges, and no pixel moves by more than a few levels.
    subprocess.run(["pngquant", "--quality", "90-100", "--speed", "1", "--nofs", "--strip",
                    "--force", "--output", str(picture), str(picture)], check=True)
    subprocess.run(["optipng", "-quiet", "-f0", "-o2", str(picture)], check=True)
