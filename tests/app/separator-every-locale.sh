#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# separator-every-locale.sh SEPARATOR_PROBE CALC_EVAL: for every locale on the machine (all that
# Debian ships where locales-all is installed), the window and calc-eval take the same decimal
# separator, and it is the locale's own as locale(1) prints it, in UTF-8.
set -euo pipefail
probe=$1
calc_eval=$2

# check LOCALE: prints one line for a disagreement, nothing otherwise.
check() {
    local name=$1 own charmap window answer
    own=$(LC_ALL=$name locale decimal_point)
    charmap=$(LC_ALL=$name locale charmap)
    own=$(printf '%s' "$own" | iconv -f "$charmap" -t UTF-8)
    [ -n "$own" ] || own=.
    window=$(env -u LC_ALL -u LC_NUMERIC LANG="$name" QT_QPA_PLATFORM=offscreen "$probe" 2>/dev/null)
    answer=$(printf '10\t/\t4\n' | env -u LC_ALL -u LC_NUMERIC LANG="$name" "$calc_eval")
    if [ "$window" != "$own" ] || [ "$answer" != "2${own}5" ]; then
        printf '%s: its own %q, the window %q, calc-eval %q\n' "$name" "$own" "$window" "$answer"
    fi
}
export -f check
export probe calc_eval

locales=$(locale -a)
count=$(wc -l <<<"$locales")
differences=$(xargs -P 4 -I{} bash -c 'check "$1"' _ {} <<<"$locales")
if [ -n "$differences" ]; then
    printf '%s\n' "$differences" >&2
    exit 1
fi
echo "the same separator in the window and calc-eval in all $count locales"
