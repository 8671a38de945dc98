# SPDX-License-Identifier: MIT
# Sourced by dev.sh. known_release: sets release_name to the Debian release of this machine, as
# /etc/os-release (or the file OS_RELEASE names) describes it, when the package lists of dev.sh
# are known to hold there: Debian 12, 13 and testing (or unstable). Otherwise it ends the script
# with one line, before anything is installed.
known_release() {
    local file=${OS_RELEASE:-/etc/os-release} fields id version codename pretty
    fields=$( [ -r "$file" ] && . "$file" 2>/dev/null
        printf '%s|%s|%s|%s' "${ID:-}" "${VERSION_ID:-}" "${VERSION_CODENAME:-}" "${PRETTY_NAME:-}")
    IFS='|' read -r id version codename pretty <<<"$fields"
    release_name=
    if [ "$id" = debian ]; then
        case $version in
        12) release_name="Debian 12 (bookworm)" ;;
        13) release_name="Debian 13 (trixie)" ;;
        # testing and unstable carry no version number, only the next release's code name
        '') release_name="Debian testing${codename:+ ($codename)}" ;;
        esac
    fi
    [ -n "$release_name" ] && return 0
    fail "this is ${pretty:-a system without /etc/os-release}, and dev.sh installs packages only on Debian 12, 13 and testing: install the packages listed at the top of dev.sh (or what your system calls them) yourself, $again (it installs nothing when none is missing)"
}
