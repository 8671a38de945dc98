#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the whole benchmark set from a build made with -DCALC_BUILD_BENCHMARKS=ON and prints one
# table of medians and ratios against the baselines run beside them. Results, the table and the
# growth plot are written to BUILD/bench-results/.
#   bench/run-all.sh BUILD [--quick]     (--quick: few repetitions, to check that it all runs)
set -euo pipefail

build=$(cd "$1" && pwd)
quick=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$build/bench-results
mkdir -p "$out"
rows=$out/rows.tsv
: >"$rows"

if [ "$quick" = --quick ]; then
    repetitions=2 runs=3 warmup=1 lines=100000 actions=200
else
    repetitions=15 runs=40 warmup=3 lines=1000000 actions=10000
fi

log() { printf '==> %s\n' "$*" >&2; }
have() { [ -x "$build/$1" ]; }

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# google_benchmark GROUP EXECUTABLE FILTER OURS:BASELINE...
# Runs the benchmarks with repetitions interleaved at random, and turns the medians (and the
# O(N) coefficients) into rows: each benchmark OURS/case beside BASELINE/case.
google_benchmark() {
    local group=$1 exe=$2 filter=$3
    shift 3
    local csv=$out/$group.csv
    log "$group"
    "$exe" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.05 --benchmark_format=csv >"$csv" 2>"$out/$group.log"
    awk -F, -v group="$group" -v pairs="$*" -v runs="$repetitions" '
        BEGIN { n = split(pairs, list, " "); for (i = 1; i <= n; i++) { split(list[i], p, ":"); base[p[1]] = p[2]; order[i] = p[1] } }
        { gsub(/"/, "", $1) }
        $1 ~ /_median$/ { name = substr($1, 1, length($1) - 7); value[name] = $3; unit[name] = $5; seen[++count] = name }
        $1 ~ /_BigO$/ { name = substr($1, 1, length($1) - 5) "/per character"; value[name] = $3; unit[name] = "ns/char"; seen[++count] = name }
        END {
            for (i = 1; i <= count; i++) {
                name = seen[i]; family = name; sub(/\/.*/, "", family)
                if (!(family in base)) continue
                other = base[family] substr(name, length(family) + 1)
                measure = substr(name, length(family) + 2)
                if (other in value)
                    printf "row\t%s\t%s\t%s\t%s\t%.6g\t%.6g\t%.4f\t%s\t%s\n", group, measure, family, base[family], value[name], value[other], value[name] / value[other], unit[name], runs
                else
                    printf "row\t%s\t%s\t%s\t-\t%.6g\t-\t-\t%s\t%s\n", group, measure, family, value[name], unit[name], runs
            }
        }' "$csv" | sort -t$'\t' -k4,4 -k3,3 -s >>"$rows"
}

probe() { "$build/bench/probe/launch-probe" --runs "$runs" --warmup "$warmup" "$@" >>"$rows"; }

start_xvfb() {
    mkfifo "$scratch/displayfd"
    exec 3<>"$scratch/displayfd"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local number
    read -r -t 10 number <&3 || { log "Xvfb did not start"; exit 1; }
    exec 3<&-
    export DISPLAY=:$number
    mkdir -m 700 "$scratch/runtime"
    export XDG_RUNTIME_DIR=$scratch/runtime
    unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
}

# --- the arithmetic -------------------------------------------------------------------------------
google_benchmark arithmetic "$build/bench/arithmetic/bench-arithmetic" '.' \
    TextToCurrency:strtold CurrencyToText:snprintf Evaluate:strtold_op Combine:long_double_op \
    TextToCurrencyLength:strtoldLength

log "calc-eval on $lines lines"
"$build/bench/calceval/make-lines" "$lines" >"$scratch/lines.txt"
probe --wait exit --group "calc-eval $lines lines" --input "$scratch/lines.txt" \
    -- "$build/tools/calc-eval/calc-eval" --vs "$build/bench/calceval/strtold-printf"

# --- start-up under Xvfb --------------------------------------------------------------------------
start_xvfb
floor=$build/bench/startup/startup-floor
program=$build/app/calculadora
log "start-up"
probe --wait frame --group "start-up, GNOME vs plain" --name-a "floor (GNOME)" --name-b floor \
    --env-a XDG_CURRENT_DESKTOP=GNOME -- "$floor" --vs "$floor"
if have app/calculadora; then
    probe --wait frame --group start-up -- "$program" --vs "$floor"
    probe --wait frame --group "start-up (GNOME)" --env XDG_CURRENT_DESKTOP=GNOME \
        -- "$program" --vs "$floor"
fi

"$here/print-table.sh" "$rows" | tee "$out/table.md"
