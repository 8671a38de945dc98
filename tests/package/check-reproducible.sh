#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-reproducible.sh DIR SOURCE FIRST_BUILD SECOND_BUILD [CMAKE OPTIONS...]: builds SOURCE
# again in SECOND_BUILD with the options given, makes its package, and fails when that is not
# byte for byte the package in DIR (which FIRST_BUILD made), when the files are not archived in
# sorted order, or when a file of the package names either build folder or the source folder.
set -euo pipefail
here=$(dirname "$0")
. "$here/package-file.sh"
first=$(package_file "$1")
source=$2 first_build=$3 second_build=$4
shift 4

cmake -S "$source" -B "$second_build" "$@" >/dev/null
cmake --build "$second_build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" >"$second_build/build.log" 2>&1 \
    || { tail -n 40 "$second_build/build.log" >&2; exit 1; }
second=$("$here/build-package.sh" "$second_build" "$second_build/deb")

sha256sum "$first" "$second"
read -r first_sum _ < <(sha256sum "$first")
read -r second_sum _ < <(sha256sum "$second")
status=0
if [ "$first_sum" != "$second_sum" ]; then
    echo "the two builds made different packages" >&2
    command -v diffoscope >/dev/null && diffoscope "$first" "$second" >&2
    status=1
fi

if ! dpkg-deb -c "$first" | awk '{ print $6 }' | LC_ALL=C sort -c 2>&1 >&2; then
    echo "the files in the package are not in sorted order" >&2
    status=1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$first" "$root"
# A folder counts where it starts a path: "/src" in "github.com/src/..." is part of an address.
for folder in "$source" "$first_build" "$second_build"; do
    pattern="(^|[^[:alnum:]._~-])$(printf '%s' "$folder" | sed 's/[][\\.*^$+?(){}|/]/\\&/g')(/|\$|[^[:alnum:]._~-])"
    if LC_ALL=C grep -rlaE "$pattern" "$root" >&2; then
        echo "these files of the package name the folder $folder" >&2
        status=1
    fi
done
exit "$status"
