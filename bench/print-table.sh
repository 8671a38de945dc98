#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the rows that bench/run-all.sh collected as a Markdown table, under a line that says
# which machine they were taken on.
set -euo pipefail
rows=$1

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1)
memory=$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
qt=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null | sed 's/+.*//' || true)
system=$(. /etc/os-release 2>/dev/null && echo "$PRETTY_NAME")
printf 'Taken %s on %s, %s cores, %s, %s, kernel %s, Qt %s.\n\n' \
    "$(date -u '+%Y-%m-%d %H:%M UTC')" "${cpu:-an unknown processor}" "$(nproc)" "$memory" \
    "$system" "$(uname -r)" "${qt:-?}"

printf '| group | measure | program | median | baseline | median | ratio |\n'
printf '|---|---|---|---:|---|---:|---:|\n'
awk -F'\t' '
    function show(v, unit) { return sprintf(v >= 100 ? "%.0f %s" : v >= 10 ? "%.1f %s" : "%.3g %s", v, unit) }
    $1 == "row" {
        base = $5 == "-" ? "" : $5
        median = $7 == "-" ? "" : show($7, $9)
        ratio = $8 == "-" ? "" : sprintf($8 >= 0.1 ? "%.2f" : "%.2g", $8)
        printf "| %s | %s | %s | %s | %s | %s | %s |\n", $2, $3, $4, show($6, $9), base, median, ratio
    }' "$rows"
