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
    repetitions=2 runs=3 warmup=1 lines=100000 actions=600 min_time=0.01
else
    repetitions=9 runs=41 warmup=3 lines=1000000 actions=10000 min_time=0.1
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
# Runs the benchmarks with repetitions interleaved at random and turns the medians (and the O(N)
# coefficients) into rows. OURS:BASELINE pairs each benchmark named OURS or OURS/rest with
# BASELINE/rest (or with BASELINE alone when there is no such benchmark).
google_benchmark() {
    local group=$1 exe=$2 filter=$3
    shift 3
    local csv=$out/$group.csv
    log "$group"
    "$exe" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
        --benchmark_min_time="$min_time" --benchmark_format=csv >"$csv" 2>"$out/$group.log"
    awk -F, -v group="$group" -v pairs="$*" -v runs="$repetitions" '
        { gsub(/"/, "", $1) }
        $1 ~ /_median$/ { name = substr($1, 1, length($1) - 7); value[name] = $3; unit[name] = $5; seen[++count] = name }
        $1 ~ /_BigO$/ { name = substr($1, 1, length($1) - 5) "/per character"; value[name] = $3; unit[name] = ($5 == "N" ? "ns" : $5) "/char"; seen[++count] = name }
        END {
            n = split(pairs, list, " ")
            for (p = 1; p <= n; p++) {
                split(list[p], pair, ":"); ours = pair[1]; base = pair[2]
                for (i = 1; i <= count; i++) {
                    name = seen[i]
                    if (index(name, ours) != 1) continue
                    rest = substr(name, length(ours) + 1)
                    if (rest != "" && substr(rest, 1, 1) != "/") continue
                    other = (base rest) in value ? base rest : base
                    family = ours; sub(/\/.*/, "", family)
                    baseFamily = base; sub(/\/.*/, "", baseFamily)
                    measure = substr(name, length(family) + 2)
                    if (measure == "") measure = name
                    sub(/^BM_/, "", measure); sub(/^BM_/, "", family); sub(/^BM_/, "", baseFamily)
                    if (other in value && unit[other] == unit[name])
                        printf "row\t%s\t%s\t%s\t%s\t%.6g\t%.6g\t%.4f\t%s\t%s\n", group, measure, family, baseFamily, value[name], value[other], value[name] / value[other], unit[name], runs
                    else
                        printf "row\t%s\t%s\t%s\t-\t%.6g\t-\t-\t%s\t%s\n", group, measure, family, value[name], unit[name], runs
                }
            }
        }' "$csv" | sort -s -t$'\t' -k4,4 -k3,3V >>"$rows"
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
    BM_TextToCurrency:BM_strtold BM_CurrencyToText:BM_snprintf BM_Evaluate:BM_strtold_op \
    BM_Combine:BM_long_double_op BM_TextToCurrencyLength:BM_strtoldLength

log "calc-eval on $lines lines"
"$build/bench/calceval/make-lines" "$lines" >"$scratch/lines.txt"
probe --wait exit --group "calc-eval $lines lines" --input "$scratch/lines.txt" \
    -- "$build/tools/calc-eval/calc-eval" --separator . --vs "$build/bench/calceval/strtold-printf"

# --- start-up under Xvfb --------------------------------------------------------------------------
start_xvfb
floor=$build/bench/startup/startup-floor
program=$build/app/calculadora
log "start-up"
if have app/calculadora; then
    probe --wait frame --group start-up -- "$program" --vs "$floor"
    probe --wait frame --group "start-up, XDG_CURRENT_DESKTOP=GNOME" \
        --env XDG_CURRENT_DESKTOP=GNOME -- "$program" --vs "$floor"
fi
probe --wait frame --group "start-up, GNOME vs plain" --name-a "floor, GNOME" --name-b floor \
    --env-a XDG_CURRENT_DESKTOP=GNOME -- "$floor" --vs "$floor"
if have app/calculadora; then
    # The same program without the RUNPATH that the build gives it ($ORIGIN:$ORIGIN/../lib once
    # installed, an empty padding in the build tree): the loader then looks for no library there.
    cp "$program" "$scratch/calculadora-without-runpath"
    printf 'file(RPATH_REMOVE FILE "%s")\n' "$scratch/calculadora-without-runpath" >"$scratch/rpath.cmake"
    cmake -P "$scratch/rpath.cmake" >/dev/null
    probe --wait frame --group "start-up steps" --name-b "calculadora" \
        --name-a "calculadora without RUNPATH" -- "$scratch/calculadora-without-runpath" \
        --vs "$program"
fi
if have bench/startup/startup-steps; then
    log "start-up, one part at a time"
    for step in application form icon icon-png icon-xpm; do
        probe --wait frame --group "start-up steps" --name-a "steps: $step" \
            -- "$build/bench/startup/startup-steps" "$step" --vs "$floor"
    done
fi

# --- memory while it sits open --------------------------------------------------------------------
if have app/calculadora; then
    log "memory, $actions key strokes"
    "$build/bench/probe/memory-probe" --runs 3 --actions "$actions" --group memory \
        -- "$program" --vs "$floor" >>"$rows"
fi

# --- cost per action, and its growth with the display ---------------------------------------------
if have bench/actions/bench-actions; then
    QT_QPA_PLATFORM=offscreen google_benchmark actions "$build/bench/actions/bench-actions" '.' \
        DigitClick/converts/10:NoOpClick/10 TypedDigit/converts/10:NoOpKey/10 \
        Operator/converts/10:NoOpKey/10 Equals/converts/10:NoOpKey/10 \
        DigitClick:PlainDigitClick TypedDigit:PlainTypedDigit Equals/fails:PlainRepaint/fails \
        Equals/converts EqualsErrorBox
    "$here/plot-growth.sh" "$out/actions.csv" "$out/growth.png"
fi

"$here/print-table.sh" "$rows" | tee "$out/table.md"
