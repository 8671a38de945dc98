#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Turns the drawing app/icons/calculadora.xpm into the PNG files that are committed beside it:
# the 32 x 32 icon itself and a 256 x 256 copy of the same pixels for large displays.
# Needs ImageMagick; run it after changing the drawing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../app/icons"
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
"$convert" calculadora.xpm -strip PNG8:calculadora-32.png
"$convert" calculadora.xpm -filter point -resize 800% -strip PNG8:calculadora-256.png
