#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clean-install.sh DEB CACHE: installs DEB with apt in a fresh minimal Debian 12 root, as on a
# new machine, runs `calculadora --version` there without a display, purges the package with the
# dependencies it brought, and fails unless the root then holds the packages it held before and
# no file of the package. CACHE keeps a tarball of the fresh root, made by debootstrap on first
# use, for the next run. Needs root (debootstrap, mount, chroot) and the network.
set -euo pipefail
deb=$(realpath "$1")
cache=$(mkdir -p "$2" && realpath "$2")
say() { printf '==> %s\n' "$*" >&2; }
fail() {
    say "$*"
    exit 1
}
[ "$(id -u)" -eq 0 ] || fail "clean-install needs root for debootstrap, mount and chroot"

# The machine's own Debian mirror, as its apt sources name it.
debian_mirror() {
    local mirror
    mirror=$(sed -n 's/^URIs: *\([^ ]*debian\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null \
        | head -n 1)
    [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }' \
        /etc/apt/sources.list 2>/dev/null)
    echo "${mirror:-http://deb.debian.org/debian}"
}

root=$(mktemp -d /var/tmp/calc-clean-root.XXXXXX)
cleanup() {
    local mount
    for mount in dev/pts dev proc; do
        if mountpoint -q "$root/$mount"; then umount "$root/$mount" || umount -l "$root/$mount"; fi
    done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT

tarball=$cache/bookworm-minbase.tar.gz
if [ ! -f "$tarball" ]; then
    say "making a minimal Debian 12 root with debootstrap (once; kept in $tarball)"
    debootstrap --variant=minbase bookworm "$root" "$(debian_mirror)" >"$cache/debootstrap.log" 2>&1 \
        || fail "debootstrap failed: see $cache/debootstrap.log"
    tar -C "$root" -czf "$tarball.part" . && mv "$tarball.part" "$tarball"
else
    tar -C "$root" -xzf "$tarball"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}
packages() { in_root dpkg-query -W -f='${Package}\n' | sort; }
quietly() {
    local log=$root/tmp/step.log
    "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "failed in the clean root: ${*:2}"; }
}

packages >"$root/tmp/before"
cp "$deb" "$root/tmp/"
say "installing $(basename "$deb") in a clean root"
quietly in_root apt-get update
quietly in_root apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")"
version=$(in_root calculadora --version) || fail "calculadora --version failed in the clean root"
say "calculadora --version: $version"
[[ $version =~ ^calculadora\ [0-9] ]] || fail "unexpected answer to --version: $version"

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
[ "$status" -eq 0 ] && say "installed, ran and purged cleanly"
exit "$status"
