#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-release.sh: dev.sh installs packages only on the Debian releases whose package names it
# knows. For each kind of /etc/os-release, the release it names or the one line it ends with,
# before apt is run at all; and apt's hint for an unknown package names the release it runs on.
set -euo pipefail
helpers=$(cd "$(dirname "$0")/../../tools/dev" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An apt-get and a sudo that only note that they were run.
mkdir "$work/bin"
for tool in apt-get sudo; do
    printf '#!/bin/sh\necho "$0 $*" >>"%s/ran"\n' "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done

# os-release fields (";" between lines) | what dev.sh says: the release, or the start of its line
cases=$(
    cat <<'TABLE'
PRETTY_NAME="Debian GNU/Linux 12 (bookworm)";ID=debian;VERSION_ID="12";VERSION_CODENAME=bookworm | Debian 12 (bookworm)
PRETTY_NAME="Debian GNU/Linux 13 (trixie)";ID=debian;VERSION_ID="13";VERSION_CODENAME=trixie | Debian 13 (trixie)
PRETTY_NAME="Debian GNU/Linux forky/sid";ID=debian;VERSION_CODENAME=forky | Debian testing (forky)
PRETTY_NAME="Debian GNU/Linux 11 (bullseye)";ID=debian;VERSION_ID="11";VERSION_CODENAME=bullseye | ==> this is Debian GNU/Linux 11 (bullseye), and dev.sh installs packages only on Debian 12, 13 and testing
PRETTY_NAME="Ubuntu 24.04.1 LTS";ID=ubuntu;ID_LIKE=debian;VERSION_ID="24.04";VERSION_CODENAME=noble | ==> this is Ubuntu 24.04.1 LTS, and dev.sh installs packages only on Debian 12, 13 and testing
PRETTY_NAME="Kali GNU/Linux Rolling";ID=kali;ID_LIKE=debian;VERSION_CODENAME=kali-rolling | ==> this is Kali GNU/Linux Rolling, and dev.sh installs packages only
 | ==> this is a system without /etc/os-release, and dev.sh installs packages only
TABLE
)

# release OS-RELEASE-FILE: what known_release says, or the lines it ends the script with.
release() {
    PATH=$work/bin:$PATH OS_RELEASE=$1 again='then run ./dev.sh test again' bash -c '
        set -euo pipefail
        fail() { printf "==> %s\n" "$*"; exit 1; }
        log() { :; }
        . "$0/os-release.sh"; . "$0/install-packages.sh"
        known_release && echo "$release_name"
        not_installed() { echo calc-no-such-package; }
        install_packages calc-no-such-package' "$helpers" 2>&1 || true
}

failures=0
while IFS='|' read -r fields want; do
    fields=${fields% } want=${want# }
    file=$work/os-release
    rm -f "$file" "$work/ran"
    [ -z "$fields" ] || tr ';' '\n' <<<"$fields" >"$file"
    got=$(release "$file")
    first=$(head -n 1 <<<"$got")
    problem=
    if [[ $first != "$want"* ]]; then
        problem="expected: $want..."
    elif [[ $want == '==>'* ]] && { [ "$(wc -l <<<"$got")" -ne 1 ] || [ -e "$work/ran" ]; }; then
        problem="an unknown release must end with one line before apt or sudo runs"
    elif [[ $want != '==>'* ]] && [ ! -e "$work/ran" ]; then
        problem="a known release must go on to install what is missing"
    fi
    if [ -n "$problem" ]; then
        printf 'os-release: %s\n  %s\n  got: %s\n' "${fields:-(none)}" "$problem" "$got" >&2
        failures=$((failures + 1))
    fi
done <<<"$cases"

# apt's hint for a package it does not know names the release of the machine, not another.
echo "E: Unable to locate package libclang-rt-14-dev" >"$work/apt.log"
hint=$(release_name="Debian 13 (trixie)" again='then run ./dev.sh test again' \
    bash -c '. "$0/install-packages.sh"; explain_apt_failure "$1"' "$helpers" "$work/apt.log")
if [[ $hint != *"names Debian 13 (trixie) main"* ]] || [[ $hint == *bookworm* ]]; then
    printf 'the hint for an unknown package on Debian 13 says: %s\n' "$hint" >&2
    failures=$((failures + 1))
fi
# A package the release has no version of (wine64 on testing) ends the command with one line
# before apt runs; one it has goes on.
candidate() {
    # Like apt-cache, it goes on writing (its table of versions) after the candidate's line.
    printf '#!/bin/sh\nprintf "wine64:\\n  Installed: (none)\\n  Candidate: %s\\n"\nsleep 1\necho "  Version table:"\n' \
        "$1" >"$work/bin/apt-cache"
    chmod +x "$work/bin/apt-cache"
    rm -f "$work/ran"
    PATH=$work/bin:$PATH OS_RELEASE=$work/testing again='then run ./dev.sh cross mingw again' \
        bash -c 'set -euo pipefail
        fail() { printf "==> %s\n" "$*"; exit 1; }
        . "$0/os-release.sh"; . "$0/install-packages.sh"
        not_installed() { echo "$1"; }
        require_candidate wine64 "./dev.sh cross mingw" && echo goes on' "$helpers" 2>&1 || true
}
printf 'ID=debian\nVERSION_CODENAME=forky\n' >"$work/testing"
got=$(candidate '(none)')
if [[ $got != "==> ./dev.sh cross mingw needs wine64, and apt has no version of it on Debian testing (forky)"* ]] \
    || [ "$(wc -l <<<"$got")" -ne 1 ] || [ -e "$work/ran" ]; then
    printf 'wine64 without a candidate on testing: %s\n' "$got" >&2
    failures=$((failures + 1))
fi
got=$(candidate '10.0~repack-12')
if [ "$got" != "goes on" ]; then
    printf 'wine64 with a candidate: %s\n' "$got" >&2
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
