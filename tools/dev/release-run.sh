#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# release-run.sh RELEASE CACHE: the README's commands as a new user runs them on a fresh machine
# of RELEASE (12, 13 or testing). In a fresh debootstrap minbase root it clones the committed tree
# and runs `./dev.sh start` without a display (it must stop with its one line), `./dev.sh start`
# on the offscreen platform (it must build and start the calculator) and `./dev.sh test`; the
# package that built is then installed, run and purged in another fresh root of the release
# (clean-install.sh). Prints what each step installed and how long it took, the tool versions
# and the test counts; the whole output is kept in CACHE/RELEASE.log. Every mount and process it
# made is gone when it ends, also on failure or Ctrl+C. Needs root and the network.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$(cd "$here/../.." && pwd)
say() { printf '==> %s\n' "$*" >&2; }
fail() {
    say "$*"
    exit 1
}
. "$here/debian-root.sh"
suite=$(release_suite "${1:-}") || fail "usage: ./dev.sh release 12|13|testing"
[ "$(id -u)" -eq 0 ] || fail "the release run needs root (debootstrap, mount, chroot): run it as root"
command -v debootstrap >/dev/null || fail "the release run needs debootstrap: apt-get install debootstrap"
cache=$(mkdir -p "$2" && realpath "$2")
log=$cache/$1.log
: >"$log"

fresh_root "$suite" "$cache"
git clone -q "$tree" "$root/root/calculadora"

# in_root COMMAND: runs COMMAND with bash in the clone as a user's login would, its output also
# in the log. In the background and waited for, so that Ctrl+C reaches the traps at once.
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb \
        "${extra_env[@]}" bash -c "cd /root/calculadora && $1" 2>&1 | tee -a "$log" &
    wait $!
}
package_count() { chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' | grep -cx installed; }

report=()
extra_env=()
# step NAME COMMAND...: runs COMMAND, adds its status, its duration and the packages it installed
# to the report.
step() {
    local name=$1 before started status=0
    shift
    before=$(package_count)
    started=$SECONDS
    say "Debian $suite: $name"
    "$@" || status=$?
    report+=("$name: status $status, $((SECONDS - started)) s, $(($(package_count) - before)) packages installed")
    return "$status"
}

# Without a display dev.sh installs what it needs, then stops before building with one line.
start_without_display() {
    in_root 'exec ./dev.sh start' && return 1
    tail -n 1 "$log" | grep -q '^==> no display: '
}

calculator_pid() {
    local pid
    for pid in $(processes_in_root "$root"); do
        if [ "$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")" = "build/release/app/calculadora " ]; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

# On the offscreen platform dev.sh ends by exec'ing the calculator: it has built and started it
# once that program runs in the root, and still runs five seconds later.
start_offscreen() {
    extra_env=(QT_QPA_PLATFORM=offscreen)
    in_root 'exec ./dev.sh start' &
    local shell=$! program
    extra_env=()
    while kill -0 "$shell" 2>/dev/null; do
        if program=$(calculator_pid); then
            sleep 5
            kill -0 "$program" 2>/dev/null || break
            kill "$program"
            wait "$shell" || true
            say "the calculator built and ran"
            return 0
        fi
        sleep 1
    done
    wait "$shell" || true
    say "./dev.sh start did not start the calculator"
    return 1
}

versions() {
    # shellcheck disable=SC2016 # expanded in the root
    in_root 'for tool in g++ clang++ cmake clang-format; do $tool --version | head -n 1; done
        dpkg-query -W -f="\${Package} \${Version}\n" qt6-base-dev libbenchmark-dev orca sway \
            lintian devscripts at-spi2-core 2>/dev/null'
}

status=0
step "./dev.sh start without a display" start_without_display || status=1
step "./dev.sh start offscreen" start_offscreen || status=1
step "./dev.sh test" in_root './dev.sh test' || status=1
# The package is tried whenever the test command built it, also when another stage failed.
debs=("$root"/root/calculadora/build/ci/tests/package/deb/calculadora_*.deb)
if [ -f "${debs[0]}" ]; then
    step "the package installed, run and purged in another fresh root" \
        "$here/clean-install.sh" "${debs[0]}" "$cache" "$1" || status=1
fi

say "Debian $suite, tool versions:"
versions
say "Debian $suite, test counts:"
grep -E 'tests passed|tests failed out of' "$log" >&2 || true
grep -E '^[[:space:]]*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Not Run)' "$log" >&2 || true
say "Debian $suite, steps (the whole output is in $log):"
printf '    %s\n' "${report[@]}" >&2
exit "$status"
