#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Motor Control contributors
# SPDX-License-Identifier: MIT
# Runs a self-contained test program as an ordinary user: directly when not root, otherwise as
# "nobody" from a copy in a folder that user can reach (the build tree may be under /root).
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/"
chmod -R a+rX "$folder"
cd "$folder"
status=0
HOME="$folder" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$folder/$(basename "$program")" "$@" || status=$?
exit "$status"
