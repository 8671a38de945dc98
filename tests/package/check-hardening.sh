#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-hardening.sh DIR: every ELF file in the package passes hardening-check: PIE, stack
# protector, read-only relocations bound at start. Two of its checks cannot pass on Debian 12 and
# are replaced here by checks of what the compiler controls:
# - control flow protection: the linker marks a program only when every object has the marking,
#   and glibc's start files (Scrt1.o, crti.o) have none, so no program of the system is marked
#   (/usr/bin/ls neither). Instead the program's main must begin with endbr64, the landing pad
#   that -fcf-protection puts at the start of functions.
# - fortify: hardening-check wants one fortified call, and the compiler fortifies only calls into
#   a buffer of known size. The program copies only into buffers whose size it cannot know
#   (strings, vectors), so there is nothing to fortify; its objects are built with
#   _FORTIFY_SOURCE all the same (cmake/Hardening.cmake).
set -euo pipefail
. "$(dirname "$0")/package-file.sh"

# main_starts_with_endbr64 FILE: finds main as the address that _start, at the entry point,
# hands to __libc_start_main in %rdi, and looks at main's first instruction.
main_starts_with_endbr64() {
    local entry start main first
    entry=$(readelf -h "$1" | awk '/Entry point/ { print $4 }')
    start=$(objdump -d --start-address="$entry" --stop-address=$((entry + 64)) "$1")
    main=$(sed -n 's/.*lea .*(%rip),%rdi *# \([0-9a-f]*\) .*/\1/p' <<<"$start" | head -n 1)
    [ -n "$main" ] || return 1
    first=$(objdump -d --start-address=$((0x$main)) --stop-address=$((0x$main + 4)) "$1")
    grep -qw endbr64 <<<"$first"
}
# Branch protection (checked by the hardening-check of Debian 13 and later) is the marking of
# arm64's -mbranch-protection; off arm64 nothing can give it, and every program of the system
# fails it. The option exists only where the check does: Debian 12's tool refuses it.
skipped=(--nofortify --nocfprotection)
help=$(hardening-check --help 2>&1 || true)
if [ "$(dpkg --print-architecture)" != arm64 ] && [[ $help == *--nobranchprotection* ]]; then
    skipped+=(--nobranchprotection)
fi

deb=$(package_file "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

status=0
elves=0
while IFS= read -r -d '' file; do
    kind=$(file -b "$file")
    [[ $kind == ELF* ]] || continue
    elves=$((elves + 1))
    name=${file#"$root"}
    if ! report=$(hardening-check "${skipped[@]}" "$file"); then
        printf '%s\n' "${report//$root/}" >&2
        status=1
    fi
    if [[ $kind == *executable*x86-64* ]] && ! main_starts_with_endbr64 "$file"; then
        echo "$name: its main does not start with endbr64: built without -fcf-protection" >&2
        status=1
    fi
done < <(find "$root" -type f -print0)
[ "$elves" -gt 0 ] || { echo "no ELF file in $deb" >&2; exit 1; }
exit "$status"
