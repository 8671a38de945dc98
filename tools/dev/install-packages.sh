# SPDX-License-Identifier: MIT
# Sourced by dev.sh. install_packages PACKAGE...: installs those of the Debian packages that are
# not installed yet, as root or through sudo, and does nothing at all when none is missing. Every
# failure ends the script with one line that names its cause and the fix; apt's own output is
# kept out of sight and removed.

# not_installed PACKAGE...: prints those not fully installed (half-installed ones included).
not_installed() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -qx 'install ok installed' \
            || printf '%s\n' "$package"
    done
}

# The command a user without sudo runs as root instead.
root_command() {
    printf 'apt-get update && apt-get install --no-install-recommends %s' "$*"
}

# as_root_prefix: sets as_root to what runs a command as root (and sudo_hint to how the messages
# say it), or ends the script.
as_root_prefix() {
    as_root=() sudo_hint=
    [ "$(id -u)" -eq 0 ] && return 0
    command -v sudo >/dev/null \
        || fail "packages are missing and there is no sudo: as root run '$(root_command "$@")', $again"
    sudo -v 2>/dev/null \
        || fail "sudo refused to run apt-get for you: as root run '$(root_command "$@")', $again"
    as_root=(sudo) sudo_hint='sudo '
}

# explain_apt_failure LOG: the one line for a failed apt-get run, from what apt wrote. The
# specific errors come first: an unreachable third-party source also leaves fetch warnings.
explain_apt_failure() {
    local log=$1
    if grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$log"; then
        echo "another package manager held the dpkg lock for 10 minutes: let it finish (see 'ps -C apt-get,apt,dpkg,unattended-upgr'), $again"
    elif grep -q 'dpkg was interrupted' "$log"; then
        echo "an earlier installation was interrupted and left packages half-installed: run '${sudo_hint}dpkg --configure -a', $again"
    elif grep -qE 'Unmet dependencies|broken packages' "$log"; then
        echo "installed packages have broken dependencies: run '${sudo_hint}apt-get --fix-broken install', $again"
    elif grep -qE 'Temporary failure resolving|Could not resolve|Failed to fetch|Unable to connect|Network is unreachable|Could not connect|Connection failed' "$log"; then
        echo "no network: the Debian mirror cannot be reached; connect to the network (or name a reachable mirror in /etc/apt/sources.list.d), $again"
    elif grep -qE 'Unable to locate package|has no installation candidate' "$log"; then
        echo "apt does not know every package ($(grep -m1 -oE "(Unable to locate package|Package) [^ ]+" "$log")): check that /etc/apt/sources.list.d names ${release_name:-this Debian release} main, $again"
    else
        echo "apt-get failed ($(grep -m1 '^E:' "$log" || tail -n 1 "$log")), $again"
    fi
}

# apt_get LOG ARG...: apt-get as root, waiting up to 10 minutes for the dpkg lock, its output
# added to LOG.
apt_get() {
    local log=$1
    shift
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 "$@" >>"$log" 2>&1
}

install_packages() {
    local missing
    mapfile -t missing < <(not_installed "$@")
    [ ${#missing[@]} -eq 0 ] && return 0
    known_release
    as_root_prefix "${missing[@]}"
    # Half-installed packages are left to apt to find: it says "dpkg was interrupted" once it has
    # the lock, whereas dpkg --audit also lists those that another apt is installing right now.
    log "installing the missing Debian packages: ${missing[*]}"
    log "apt waits up to 10 minutes if another package manager holds the dpkg lock"
    local log reason
    log=$(mktemp)
    # A source that cannot be fetched is only a warning of the update; what it means shows when
    # the installation fails.
    if ! apt_get "$log" update -qq \
        || ! apt_get "$log" install -y -qq --no-install-recommends "${missing[@]}"; then
        reason=$(explain_apt_failure "$log")
        rm -f "$log"
        fail "cannot install the missing packages: $reason"
    fi
    rm -f "$log"
}

# require_candidate PACKAGE WHAT: ends the script with one line, before anything is installed for
# WHAT, when PACKAGE is missing and apt has no version of it to install: testing leaves packages
# out for weeks at a time (wine64, for one).
require_candidate() {
    local package=$1 what=$2
    [ -z "$(not_installed "$package")" ] && return 0
    known_release
    # Read whole first: grep -q stops at the line it wants, and apt-cache, still writing, would
    # fail the pipeline under pipefail.
    local policy
    policy=$(apt-cache policy "$package" 2>/dev/null || true)
    grep -qE '^ +Candidate: [^(]' <<<"$policy" && return 0
    fail "$what needs $package, and apt has no version of it on $release_name: run it on Debian 12 or 13, or here again once 'apt-cache policy $package' shows a candidate"
}
