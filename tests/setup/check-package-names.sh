#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-package-names.sh: every package dev.sh can install is one that apt knows on this release
# (names that exist on one Debian release only, like a versioned runtime, break the set-up on the
# others). Skipped (77) where apt has no package lists to look in.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null || {
    echo "apt has no package lists here (apt-get update): nothing to compare with"
    exit 77
}
mapfile -t packages < <("$top/dev.sh" list-packages)
# apt-cache policy lists each package it knows with its candidate version, and leaves out the rest.
mapfile -t known < <(apt-cache policy "${packages[@]}" 2>/dev/null | awk '
    /^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) }
    /^  Candidate: / && $2 != "(none)" { print name }')
unknown=()
for package in "${packages[@]}"; do
    printf '%s\n' "${known[@]}" | grep -qxF -- "$package" || unknown+=("$package")
done
[ ${#unknown[@]} -eq 0 ] && exit 0
echo "apt on $(. /etc/os-release && echo "$PRETTY_NAME") knows no package named: ${unknown[*]}" >&2
exit 1
