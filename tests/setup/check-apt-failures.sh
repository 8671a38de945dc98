#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-apt-failures.sh: for each way apt-get fails, the one line dev.sh ends with names the
# cause and its fix. The logs are apt's own words for each failure.
set -euo pipefail
helpers=$(cd "$(dirname "$0")/../../tools/dev" && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# apt's output | the start of the line dev.sh gives
cases=$(
    cat <<'TABLE'
E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 812 (unattended-upgr) | another package manager held the dpkg lock
W: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Temporary failure resolving 'deb.debian.org' | no network
E: Failed to fetch http://deb.debian.org/debian/pool/main/n/ninja-build/ninja-build_1.11.1-1_amd64.deb  Could not connect to deb.debian.org:80 | no network
E: dpkg was interrupted, you must manually run 'dpkg --configure -a' to correct the problem. | an earlier installation was interrupted
E: Unmet dependencies. Try 'apt --fix-broken install' with no packages (or specify a solution). | installed packages have broken dependencies
E: Unable to locate package qt6-base-dev | apt does not know every package (Unable to locate package qt6-base-dev)
E: Sub-process /usr/bin/dpkg returned an error code (1) | apt-get failed (E: Sub-process /usr/bin/dpkg returned an error code (1))
TABLE
)

failures=0
while IFS='|' read -r output want; do
    output=${output% } want=${want# }
    printf '%s\n' "$output" >"$log"
    got=$(again='then run ./dev.sh start again' bash -c '. "$0/install-packages.sh"; explain_apt_failure "$1"' \
        "$helpers" "$log")
    if [[ $got != "$want"* ]] || [[ $got != *"then run ./dev.sh start again" ]]; then
        printf 'apt said: %s\n  expected: %s... then run ./dev.sh start again\n  got:      %s\n' \
            "$output" "$want" "$got" >&2
        failures=$((failures + 1))
    fi
done <<<"$cases"
[ "$failures" -eq 0 ]
