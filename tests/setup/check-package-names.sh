#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-package-names.sh: every package the two commands of the README install is one that apt
# knows on this release (names that exist on one Debian release only, like a versioned runtime or
# testing's missing qemu-user-static, break the set-up on the others). Skipped (77) where apt has
# no package lists to look in.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null || {
    echo "apt has no package lists here (apt-get update): nothing to compare with"
    exit 77
}
mapfile -t packages < <("$top/dev.sh" list-packages)

# unknown_packages: those of the packages that apt-cache policy does not list with a candidate
# version (it leaves out the names it does not know).
unknown_packages() {
    local known
    known=$(apt-cache policy "${packages[@]}" 2>/dev/null | awk '
        /^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) }
        /^  Candidate: / && $2 != "(none)" { print name }')
    local package
    for package in "${packages[@]}"; do
        grep -qxF -- "$package" <<<"$known" || echo "$package"
    done
}

# Another apt-get update on the machine can leave apt's cache half rebuilt for a moment: a name
# counts as unknown only when it is still unknown a few seconds later.
mapfile -t unknown < <(unknown_packages)
if [ ${#unknown[@]} -ne 0 ]; then
    sleep 5
    mapfile -t unknown < <(unknown_packages)
fi
[ ${#unknown[@]} -eq 0 ] && exit 0
echo "apt on $(. /etc/os-release && echo "$PRETTY_NAME") knows no package named: ${unknown[*]}" >&2
exit 1
