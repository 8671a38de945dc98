#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plots the cost of one action against the display's length from bench-actions' CSV output
# (medians) as a small PNG, log-log, with the 16 ms of a frame marked.
#   bench/plot-growth.sh ACTIONS.csv OUT.png
set -euo pipefail
csv=$1 png=$2
data=$(mktemp)
trap 'rm -f "$data"' EXIT
series=(DigitClick/converts DigitClick/fails TypedDigit/converts TypedDigit/fails
    Equals/converts Equals/fails EqualsErrorBox/fails PlainDigitClick/converts
    PlainTypedDigit/converts)
for name in "${series[@]}"; do
    title=$name
    [[ $name == Plain* ]] && title="QLineEdit: ${name#Plain}" # Qt's own line edit, the baseline
    printf '"%s"\n' "$title" >>"$data"
    awk -F, -v name="$name" '{ gsub(/"/, "", $1) }
        index($1, name "/") == 1 && $1 ~ /_median$/ {
            n = substr($1, length(name) + 2); sub(/_median$/, "", n)
            scale = $5 == "ms" ? 1000 : $5 == "ns" ? 0.001 : 1
            print n, $3 * scale }' "$csv" | sort -n >>"$data"
    printf '\n\n' >>"$data"
done
gnuplot <<GNUPLOT
set terminal png size 860,440 font ",9"
set output "$png"
set logscale xy
set xlabel "characters in the display"
set ylabel "microseconds per action (median)"
set key outside right top
set grid
set xrange [8:150000]
plot for [i=0:${#series[@]}-1] "$data" index i using 1:2 with linespoints title columnheader(1), \
     16000 with lines dashtype 2 linecolor rgb "red" title "16 ms frame"
GNUPLOT
