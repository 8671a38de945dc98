#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when the man page does not format cleanly (man prints troff's warnings and still
# succeeds) or when its NAME section cannot be read for the whatis database.
set -euo pipefail
page=$1
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings" >&2
    exit 1
fi
lexgrog "$page"
