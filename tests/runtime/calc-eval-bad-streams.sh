#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# calc-eval-bad-streams.sh CALC_EVAL: what calc-eval says of input and output it cannot use: each
# run must end with its status and exactly the line it names on standard error.
set -uo pipefail
calc_eval=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS STDERR: the last run (its status in $status, its standard error in
# $work/err) ended so.
expect() {
    local err
    err=$(cat "$work/err")
    if [ "$status" != "$2" ] || [ "$err" != "$3" ]; then
        printf '%s\n  expected: status %s, %q\n  got:      status %s, %q\n' \
            "$1" "$2" "$3" "$status" "$err" >&2
        failures=$((failures + 1))
    fi
}

mkdir "$work/folder"
"$calc_eval" <"$work/folder" >/dev/null 2>"$work/err"
status=$? expect "a folder as input" 1 "calc-eval: cannot read standard input: Is a directory"

"$calc_eval" <&- >/dev/null 2>"$work/err"
status=$? expect "a closed input" 1 "calc-eval: cannot read standard input: Bad file descriptor"

printf '1\t+\t1\n' | "$calc_eval" >&- 2>"$work/err"
status=$? expect "a closed output" 1 "calc-eval: cannot write standard output: Bad file descriptor"

# Endless input to a full disk: the first write that fails ends the run.
yes "$(printf 'x\t+\t1')" | timeout 60 "$calc_eval" >/dev/full 2>"$work/err"
status=$? expect "a full disk" 1 "calc-eval: cannot write standard output: No space left on device"

# The longest line read is 1 MiB without its line feed; a longer one ends the run after the
# lines before it are answered. An endless line ends it too, in bounded memory.
zeros=$(head -c $((1048576 - 4)) /dev/zero | tr '\0' 0)
printf '1\t+\t1\n1\t+\t%s\n1\t+\t0%s\n' "$zeros" "$zeros" | "$calc_eval" >"$work/out" 2>"$work/err"
status=$? expect "a line of 1 MiB and one byte" 2 \
    "calc-eval: line 3: longer than 1048576 bytes, the longest line read"
[ "$(tr '\n' ' ' <"$work/out")" = "2 1 " ] \
    || { echo "the lines up to the long one were not answered" >&2; failures=$((failures + 1)); }
yes 9 | tr -d '\n' | timeout 60 "$calc_eval" >/dev/null 2>"$work/err"
status=$? expect "an endless line" 2 "calc-eval: line 1: longer than 1048576 bytes, the longest line read"

[ "$failures" -eq 0 ]
