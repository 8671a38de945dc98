#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-lintian.sh DIR: Debian's policy checker on the package, pedantic and experimental tags
# included, must find nothing at all, not even an informational tag.
set -euo pipefail
. "$(dirname "$0")/package-file.sh"
deb=$(package_file "$1")
status=0
# lintian warns on standard error when it runs as root, as in a container; that is no finding.
output=$(lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$deb" 2>&1) || status=$?
findings=$(grep -v '^running with root privileges is not recommended!$' <<<"$output" || true)
if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
    printf 'lintian (status %d):\n%s\n' "$status" "$findings" >&2
    exit 1
fi
