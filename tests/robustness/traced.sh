#!/bin/sh
# SPDX-License-Identifier: MIT
# traced.sh [ARGS...]: runs $CALC_TRACED_PROGRAM ARGS under $CALC_STRACE, following every thread
# and child, with one trace file a process in $CALC_TRACE_DIR and the system calls that
# $CALC_TRACED_CALLS selects; standard input comes from $CALC_TRACE_INPUT when it is set.
set -eu
if [ -n "${CALC_TRACE_INPUT:-}" ]; then
    exec <"$CALC_TRACE_INPUT"
fi
exec "$CALC_STRACE" -ff -qq -s 4096 -e signal=none -e "$CALC_TRACED_CALLS" \
    -o "$CALC_TRACE_DIR/trace" -- "$CALC_TRACED_PROGRAM" "$@"
