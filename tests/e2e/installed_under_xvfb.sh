#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Installs the build into a throw-away prefix and runs the window checks on the installed
# program, started through the link that the install puts in bin/; it finds its pictures under
# share/ through the Images link beside it. Every file and link the
# install makes is listed in its install_manifest.txt, so that it can be removed again, and
# the installed program carries no search path for libraries.
# Usage: installed_under_xvfb.sh BUILD_DIR X_WINDOW_EVENTS_HELPER
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
[ -L "$prefix/bin/motor-control" ] || { echo "FAIL: no link in bin/"; exit 1; }
pictures=$(realpath "$prefix/libexec/motor-control/Images")
[ "$pictures" = "$(realpath "$prefix/share/motor-control/Images")" ] ||
    { echo "FAIL: the Images beside the program lead to $pictures"; exit 1; }
[ -z "$(find "$prefix/libexec" -type f ! -name motor-control)" ] ||
    { echo "FAIL: data under libexec/: $(find "$prefix/libexec" -type f)"; exit 1; }
unlisted=$(comm -23 <(find "$prefix" ! -type d | sort) <(sort "$1/install_manifest.txt"))
[ -z "$unlisted" ] || { echo "FAIL: installed but not in install_manifest.txt: $unlisted"; exit 1; }
echo "install_manifest.txt lists all $(wc -l <"$1/install_manifest.txt") files installed"
# Every library the program uses lies where the system looks: a RUNPATH would let a library
# dropped beside the program be loaded first.
if readelf -d "$(realpath "$prefix/bin/motor-control")" | grep -E 'RUNPATH|RPATH'; then
    echo "FAIL: the installed program has a search path for libraries"
    exit 1
fi
"$(dirname "$0")/window_under_xvfb.sh" "$prefix/bin/motor-control" "$2"
