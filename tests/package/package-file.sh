# SPDX-License-Identifier: MIT
# Sourced by the checks: package_file DIR prints the one .deb that build-package.sh left in DIR.
package_file() {
    local debs=("$1"/*.deb)
    [ -f "${debs[0]}" ] || { echo "no package in $1: run the test package.Builds first" >&2; return 1; }
    echo "${debs[0]}"
}
