#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ file of the tree differs from what .clang-format makes of it. The tree is laid
# out so that the clang-format of Debian 12, 13 and testing (14, 19, 21) all agree with it: where
# they lay a construct out differently, the code is reshaped (a lambda named before the call, a
# long initialiser built by a function) rather than the check tied to one version.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' '*.cc')
[ ${#files[@]} -eq 0 ] && exit 0
clang-format --dry-run --Werror "${files[@]}" || {
    echo "$(clang-format --version | sed 's/^ *//'): the files above differ from .clang-format;" \
        "run clang-format -i on them (the tree is kept so that clang-format 14, 19 and 21 agree)" >&2
    exit 1
}
