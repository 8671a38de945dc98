#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes a picture of the calculator window after 12 + 3 Enter, under a private Xvfb server:
#   tools/screenshot.sh [BUILD_DIR [OUTPUT [SCALE]]]
# defaults: build/release, docs/screenshot.png, scale 2 (the window drawn at twice its size).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build/release}
output=${2:-docs/screenshot.png}
scale=${3:-2}
program=$build/app/calculadora
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

if [ -z "${CALC_SCREENSHOT_SERVER:-}" ]; then
    exec env CALC_SCREENSHOT_SERVER=1 xvfb-run -a -s "-screen 0 800x600x24 -dpi 96 -nolisten tcp" \
        "$0" "$build" "$output" "$scale"
fi

env LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Calculadora$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the calculator window did not appear" >&2; exit 1; }

xdotool windowfocus --sync "$window"
import -window "$window" -strip "$output"
before=$(md5sum <"$output")
xdotool type --delay 50 '12+3'
xdotool key Return
# The picture is kept once the window has changed and then looked the same three times running
# (the caret's blinking alone changes it every half second).
last=$before
same=0
for _ in $(seq 50); do
    sleep 0.1
    import -window "$window" -strip "$output"
    now=$(md5sum <"$output")
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    [ "$now" != "$before" ] && [ $same -ge 2 ] && break
    last=$now
done
echo "wrote $output ($(identify -format '%wx%h' "$output"))"
