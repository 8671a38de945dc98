#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# build-package.sh BUILD OUT: makes the Debian package of BUILD with cpack, alone in folder OUT.
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
log=$out/cpack.log
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
rm -rf "$out/_CPack_Packages" "$log"
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb in $out" >&2; exit 1; }
echo "${debs[0]}"
