#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clean-install.sh DEB CACHE [RELEASE]: installs DEB with apt in a fresh minimal root of RELEASE
# (12, 13 or testing; 12 when not given), as on a new machine, runs `calculadora --version` there
# without a display and its window on an Xvfb server, purges the package with the dependencies
# it brought, and fails unless the root then holds the packages it held before and no file of the
# package. CACHE keeps a tarball of the fresh root, made by debootstrap on first use, for the next
# run. Needs root (debootstrap, mount, chroot) and the network.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
say() { printf '==> %s\n' "$*" >&2; }
fail() {
    say "$*"
    exit 1
}
. "$here/debian-root.sh"
[ "$(id -u)" -eq 0 ] || fail "clean-install needs root for debootstrap, mount and chroot"
deb=$(realpath "$1")
cache=$(mkdir -p "$2" && realpath "$2")
suite=$(release_suite "${3:-12}") || fail "clean-install knows the releases 12, 13 and testing"

fresh_root "$suite" "$cache"

in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
packages() { in_root dpkg-query -W -f='${Package}\n' | sort; }
quietly() {
    local log=$root/tmp/step.log
    "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "failed in the clean root: ${*:2}"; }
}

# The window is shown on an Xvfb server: that and the tools that look for the window come first,
# so that the purge is compared with the root as it was with them.
quietly in_root apt-get update
quietly in_root apt-get install -y --no-install-recommends xvfb xauth x11-utils
packages >"$root/tmp/before"
cp "$deb" "$root/tmp/"
say "installing $(basename "$deb") in a clean Debian $suite root"
quietly in_root apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")"
version=$(in_root calculadora --version) || fail "calculadora --version failed in the clean root"
say "calculadora --version: $version"
[[ $version =~ ^calculadora\ [0-9] ]] || fail "unexpected answer to --version: $version"

# The program on its own X server until its window is mapped (a minute at most), then ended.
cat >"$root/tmp/show-window.sh" <<'SCRIPT'
calculadora &
pid=$!
for _ in $(seq 120); do
    kill -0 "$pid" 2>/dev/null || { echo "calculadora ended before its window showed"; exit 1; }
    if xwininfo -root -tree | grep -q '"Calculadora"'; then
        kill "$pid"
        exit 0
    fi
    sleep 0.5
done
echo "no window named Calculadora after a minute"
kill "$pid"
exit 1
SCRIPT
quietly in_root xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' sh /tmp/show-window.sh
say "its window showed on Xvfb"

say "purging it with the dependencies it brought"
quietly in_root apt-get purge -y --autoremove calculadora
status=0
if ! packages | diff "$root/tmp/before" - >&2; then
    say "the purge left other packages than were there before (- before, + after)"
    status=1
fi
leftovers=$(find "$root/usr" "$root/etc" -iname '*calculadora*' 2>/dev/null)
if [ -n "$leftovers" ]; then
    say "files of the package are left after the purge: ${leftovers//$root/}"
    status=1
fi
[ "$status" -eq 0 ] && say "installed, ran and purged cleanly on Debian $suite"
exit "$status"
