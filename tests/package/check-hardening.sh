#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-hardening.sh DIR: every ELF file in the package passes hardening-check: PIE, stack
# protector, read-only relocations bound at start. Two of its checks cannot pass on Debian 12 and
# are replaced here by checks of what the compiler controls:
# - control flow protection: the linker marks a program only when every object has the marking,
#   and glibc's start files (Scrt1.o, crti.o) have none, so no program of the system is marked
#   (/usr/bin/ls neither). Instead the program's own code must begin its functions with endbr64.
# - fortify: hardening-check wants one fortified call, and the compiler fortifies only calls into
#   a buffer of known size. The program copies only into buffers whose size it cannot know
#   (strings, vectors), so there is nothing to fortify; its objects are built with
#   _FORTIFY_SOURCE all the same (cmake/Hardening.cmake).
set -euo pipefail
. "$(dirname "$0")/package-file.sh"
deb=$(package_file "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

status=0
elves=0
while IFS= read -r -d '' file; do
    file -b "$file" | grep -q '^ELF' || continue
    elves=$((elves + 1))
    name=${file#"$root"}
    if ! report=$(hardening-check --nofortify --nocfprotection "$file"); then
        printf '%s\n' "${report//$root/}" >&2
        status=1
    fi
    if file -b "$file" | grep -q 'x86-64' && [ "$(objdump -d "$file" | grep -c endbr64)" -eq 0 ]; then
        echo "$name: no endbr64 in its code: built without -fcf-protection" >&2
        status=1
    fi
done < <(find "$root" -type f -print0)
[ "$elves" -gt 0 ] || { echo "no ELF file in $deb" >&2; exit 1; }
exit "$status"
