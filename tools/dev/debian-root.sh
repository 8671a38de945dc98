# SPDX-License-Identifier: MIT
# Sourced by clean-install.sh and release-run.sh: a fresh minimal root of a Debian release, made
# by debootstrap once and kept as a tarball, mounted for chroot and taken down again. The caller
# defines say and fail and runs as root; fresh_root sets the traps that take the root down.

# release_suite RELEASE: the suite debootstrap and apt name for 12, 13 or testing.
release_suite() {
    case $1 in
    12 | bookworm) echo bookworm ;;
    13 | trixie) echo trixie ;;
    testing) echo testing ;;
    *) return 1 ;;
    esac
}

# The machine's own Debian mirror, as its apt sources name it.
debian_mirror() {
    local mirror
    mirror=$(sed -n 's/^URIs: *\([^ ]*debian\)$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null \
        | head -n 1)
    [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $2 ~ /debian$/ { print $2; exit }' \
        /etc/apt/sources.list 2>/dev/null)
    echo "${mirror:-http://deb.debian.org/debian}"
}

# make_root SUITE DIR CACHE: a fresh debootstrap minbase root of SUITE (with git, as a user who
# clones the project has it) in DIR, from CACHE/SUITE-minbase.tar.gz, made on first use.
make_root() {
    local suite=$1 dir=$2 cache=$3
    local tarball=$cache/$suite-minbase.tar.gz
    if [ ! -f "$tarball" ]; then
        say "making a minimal Debian $suite root with debootstrap (once; kept in $tarball)"
        debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$dir" \
            "$(debian_mirror)" >"$cache/debootstrap-$suite.log" 2>&1 \
            || fail "debootstrap failed: see $cache/debootstrap-$suite.log"
        tar -C "$dir" -czf "$tarball.part" . && mv "$tarball.part" "$tarball"
    else
        tar -C "$dir" -xzf "$tarball"
    fi
    # mktemp makes the folder for root alone: the root's / must let every user in.
    chmod 755 "$dir"
    cp /etc/resolv.conf "$dir/etc/resolv.conf"
    # Testing moves daily, and apt refuses a Release file past its Valid-Until date: a mirror
    # that serves a fixed snapshot of it would be refused a week later.
    if [ "$suite" = testing ]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$dir/etc/apt/apt.conf.d/99snapshot"
    fi
}

# mount_root DIR: what programs in the root need: /proc, /dev, /dev/pts, /sys, and a writable
# tmpfs on /dev/shm (the bind of /dev leaves the host's folder there, which sway cannot use).
mount_root() {
    local dir=$1
    mount -t proc proc "$dir/proc"
    mount --bind /dev "$dir/dev"
    mount --bind /dev/pts "$dir/dev/pts"
    mount -t sysfs sys "$dir/sys"
    mount -t tmpfs -o mode=1777 shm "$dir/dev/shm"
}

# fresh_root SUITE CACHE: sets root to a new folder under CACHE that holds a fresh root of SUITE,
# mounted, and the traps that take it down and remove it when the script ends, also on Ctrl+C.
fresh_root() {
    root=$(mktemp -d "$2/root-$1.XXXXXX")
    trap 'unmount_root "$root"; rm -rf --one-file-system "$root"' EXIT
    trap 'exit 130' INT TERM
    make_root "$1" "$root" "$2"
    mount_root "$root"
}

# processes_in_root DIR: the processes whose root folder is DIR.
processes_in_root() {
    local dir=$1 link
    for link in /proc/[0-9]*/root; do
        [ "$(readlink "$link" 2>/dev/null)" = "$dir" ] && basename "${link%/root}"
    done
    return 0
}

# unmount_root DIR: ends every process left in DIR (a server a test started, a build), then
# unmounts everything under DIR, the deepest first, including what was mounted inside it.
unmount_root() {
    local dir=$1 pids attempt mount
    for attempt in TERM TERM KILL; do
        mapfile -t pids < <(processes_in_root "$dir")
        [ ${#pids[@]} -eq 0 ] && break
        kill -s "$attempt" "${pids[@]}" 2>/dev/null || true
        sleep 2
    done
    mapfile -t mounts < <(awk -v dir="$dir" '$2 == dir || index($2, dir "/") == 1 { print $2 }' \
        /proc/self/mounts | sort -r)
    for mount in "${mounts[@]}"; do
        umount "$mount" 2>/dev/null || umount -l "$mount"
    done
}
