#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Runs every benchmark and prints the figures, with ratios taken in the same run:
#   start-up to the first painted frame and peak memory then, against Qt windows that are
#   empty, show one line of text, and show text in the program's four fonts (median of RUNS
#   runs each, alternating, in Xvfb, seen from outside through X events);
#   the cost of a change of state with the shipped pictures and with 4000x4000 ones (median of
#   9), beside Qt's reader and smooth scaling of the shipped picture;
#   reading 4000x4000 pictures of several kinds, written as image tools write them (libpng's
#   filters, by ImageMagick), and one unfiltered: ours, Qt's reader and Pillow, alternating;
#   peak memory of a read, up to one-row pictures 2^27 pixels wide;
#   nanoseconds per reading of the delay entry; memory and time per change over CHANGES changes.
# Usage: bench/run_benchmarks.sh   (environment: RUNS=20, CHANGES=100000)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-20}
changes=${CHANGES:-100000}
scripts/install-deps bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
bin=build/bench/bench

source tests/e2e/xvfb_lib.sh
require_tools Xvfb
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
start_xvfb
unset QT_QPA_PLATFORM
XDG_RUNTIME_DIR=$(mktemp -d) # Qt warns on every start without one
export XDG_RUNTIME_DIR

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== Start-up to first painted frame, and peak resident memory then ($runs runs each)"
times_program=() kib_program=() times_floor=() kib_floor=() times_text=() kib_text=()
times_fonts=() kib_fonts=()
measure() { # name program
    local result ms kib
    result=$("$bin/first_frame" "$2") || {
        echo "FAIL: $2 showed no painted window" >&2
        exit 1
    }
    read -r ms kib <<<"$result"
    eval "times_$1+=($ms); kib_$1+=($kib)"
}
for program in build/bench/window/motor-control "$bin/bench_floor" "$bin/bench_floor_with_text" \
    "$bin/bench_floor_with_fonts"; do
    "$bin/first_frame" "$program" >/dev/null 2>&1 # warm the file cache
done
for _ in $(seq "$runs"); do
    measure program build/bench/window/motor-control
    measure floor "$bin/bench_floor"
    measure text "$bin/bench_floor_with_text"
    measure fonts "$bin/bench_floor_with_fonts"
done
program_ms=$(printf '%s\n' "${times_program[@]}" | median)
floor_ms=$(printf '%s\n' "${times_floor[@]}" | median)
text_ms=$(printf '%s\n' "${times_text[@]}" | median)
program_peak=$(printf '%s\n' "${kib_program[@]}" | median)
floor_peak=$(printf '%s\n' "${kib_floor[@]}" | median)
text_peak=$(printf '%s\n' "${kib_text[@]}" | median)
fonts_ms=$(printf '%s\n' "${times_fonts[@]}" | median)
fonts_peak=$(printf '%s\n' "${kib_fonts[@]}" | median)
awk -v p="$program_ms" -v f="$floor_ms" -v t="$text_ms" -v w="$fonts_ms" 'BEGIN {
    printf "time: program %.1f ms, Qt window with one line of text %.1f ms: ratio %.2f\n", p, t, p / t
    printf "      empty Qt window %.1f ms: ratio %.2f\n", f, p / f
    printf "      text window in the program'"'"'s four fonts %.1f ms: ratio %.2f (target at most 1.05)\n",
        w, p / w }'
awk -v p="$program_peak" -v f="$floor_peak" -v t="$text_peak" -v w="$fonts_peak" 'BEGIN {
    printf "peak memory: program %.2f MiB, Qt window with one line of text %.2f MiB: %+.2f MiB\n",
        p / 1024, t / 1024, (p - t) / 1024
    printf "      empty Qt window %.2f MiB: %+.2f MiB\n", f / 1024, (p - f) / 1024
    printf "      text window in the program'"'"'s four fonts %.2f MiB: %+.2f MiB\n", w / 1024, (p - w) / 1024 }'

echo
echo "== One change of state (\"Move forward\" then \"Stop\" is two changes), median of 9"
for side in shipped 4000; do
    [ "$side" = shipped ] && size=() || size=(BENCH_PICTURE_SIDE=$side)
    ms=$(env "${size[@]}" QT_QPA_PLATFORM=offscreen "$bin/command_cost" -median 9 \
        forward_then_stop 2>/dev/null | awk '/msecs per iteration/ { print $1 }')
    awk -v ms="$ms" -v side="$side" 'BEGIN { printf "%s pictures: %.2f ms per change\n", side, ms / 2 }'
done
qt_ms=$(QT_QPA_PLATFORM=offscreen "$bin/picture_bench" qt Images/motor.png 101 2>/dev/null)
ours_ms=$("$bin/picture_bench" ours Images/motor.png 101)
echo "reading the shipped idle picture: ours $ours_ms ms, Qt's reader and smooth scale $qt_ms ms"

echo
# Rounds alternate between the readers, so that a slow spell of the machine falls on all three;
# each figure is the median of the rounds' medians of 5 reads. (Pillow's first two reads in a
# process take half as long again, its memory coming fresh from the system: the median of 5 is
# its warm figure.)
rounds=5
echo "== Reading one 4000 by 4000 photo-like picture for display ($rounds alternating rounds of 5 reads, median, ms)"
echo "   (Pillow: Image.open(f).load(); to RGBA: Image.open(f).convert(\"RGBA\"), every pixel's colour as ours gives)"
pictures=$(mktemp -d)
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$pictures"' EXIT
mkdir "$pictures/unfiltered"
"$bin/picture_bench" write "$pictures/unfiltered"
# Written again as image tools write them: libpng's adaptive filters (none for palette pictures,
# as libpng chooses), the file's own colour type, bit depth and interlacing kept.
for file in "$pictures"/unfiltered/*.png; do
    name=$(basename "$file" .png)
    colour_type=$(identify -format '%[png:IHDR.color-type-orig]' "$file")
    bit_depth=$(identify -format '%[png:IHDR.bit-depth-orig]' "$file")
    filter=(-define png:compression-filter=5)
    [ "$colour_type" = 3 ] && filter=()
    interlace=()
    [[ $name == *interlaced* ]] && interlace=(-interlace PNG)
    convert "$file" "${filter[@]}" -define png:color-type="$colour_type" \
        -define png:bit-depth="$bit_depth" "${interlace[@]}" "$pictures/$name.png"
done
mv "$pictures/unfiltered/rgb.png" "$pictures/rgb_unfiltered.png"
rm -r "$pictures/unfiltered"
printf '%-20s %8s %8s %8s %8s %7s\n' kind ours "Qt's" Pillow "to RGBA" ratio
for file in "$pictures"/*.png; do
    all_ours=() all_qt=() all_pillow=() all_rgba=()
    for _ in $(seq "$rounds"); do
        read -r ours qt < <(QT_QPA_PLATFORM=offscreen "$bin/picture_bench" time "$file" 5)
        all_ours+=("$ours") all_qt+=("$qt")
        all_pillow+=("$(/usr/bin/python3 bench/pillow_decode.py "$file" 5 2>/dev/null || echo nan)")
        all_rgba+=("$(/usr/bin/python3 bench/pillow_decode.py "$file" 5 rgba 2>/dev/null || echo nan)")
    done
    ours=$(printf '%s\n' "${all_ours[@]}" | median)
    pillow=$(printf '%s\n' "${all_pillow[@]}" | median)
    printf '%-20s %8s %8s %8s %8s %7.2f\n' "$(basename "$file" .png)" "$ours" \
        "$(printf '%s\n' "${all_qt[@]}" | median)" "$pillow" \
        "$(printf '%s\n' "${all_rgba[@]}" | median)" "$(awk -v o="$ours" -v p="$pillow" 'BEGIN { print o / p }')"
done
echo "   (ratio: ours to Pillow's load())"

echo
echo "== Peak resident memory of one picture read, by picture size (target: twice the file's row plus 20 MB)"
/usr/bin/python3 - "$pictures/small.png" <<'PY'
import sys
from PIL import Image
Image.new("RGB", (200, 200), (10, 20, 30)).save(sys.argv[1])
PY
build/bench/thumbnail/write_huge_png "$pictures/huge.png" 40000
"$bin/picture_bench" write-wide "$pictures"
for file in small:600 huge:40000 wide25:4194304 wide26:8388608 wide27:16777216; do
    name=${file%%:*} row=${file##*:} # the file's row in bytes
    kib=$("$bin/picture_bench" peak "$pictures/$name.png")
    awk -v n="$name" -v k="$kib" -v r="$row" 'BEGIN {
        printf "%-7s row %9d B: peak %8d KiB, target %8d KiB\n", n, r, k, (2 * r + 20e6) / 1024 }'
done
echo
echo "== Reading the delay entry"
"$bin/reader_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ { printf "%-34s %8s ns\n", $1, $2 }'

echo
echo "== Growth over $changes changes (each reads its picture and repaints)"
"$bin/soak_bench" "$changes" 2>/dev/null

echo
echo "== Input held during a wait: heap bytes an event, and carrying out 100,000"
"$bin/held_input_cost" 100000 2>/dev/null
