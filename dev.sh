#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Calculadora's one entry point for developers and CI. On a fresh Debian 12, 13 or testing machine
# it installs what is missing (through sudo when not root), then configures, builds and tests
# through the presets of CMakePresets.json.
#   ./dev.sh start           install what building and running need, build, start the calculator
#   ./dev.sh test            build with warnings as errors, run the whole suite headless, build
#                            and check the Debian package
#   ./dev.sh bench [--quick] build and run the whole benchmark set, print the table of ratios
#   ./dev.sh soak [ARGS]     a million random actions on the calculator window (calc-soak ARGS)
#   ./dev.sh fuzz [SECONDS]  run each libFuzzer target for SECONDS (default 60)
#   ./dev.sh clean-install [RELEASE]
#                            install the package in a fresh root of Debian RELEASE (12, 13 or
#                            testing; 12 by default), run it, purge it
#   ./dev.sh release RELEASE the README's commands in a fresh root of Debian RELEASE (12, 13 or
#                            testing), the package installed and purged there too (as root)
#   ./dev.sh cross TARGET    cross-build the Qt-free part and run its tests under an emulator:
#                            aarch64 (qemu), i686 (qemu) or mingw (Windows x64, wine)
#   ./dev.sh desktops [WM..] the calculator under more window managers: one table of results
#   ./dev.sh install-deps    only install the Debian packages the build and the tests use
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")"
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

# What building and running the calculator needs: all that `./dev.sh start` installs.
start_packages=(
    g++ cmake ninja-build pkg-config qt6-base-dev libwayland-dev fonts-dejavu-core
)

# What the tests, the tools, the benchmarks and the package checks need besides: the other
# commands install both lists.
test_packages=(
    git
    libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
    # libclang-rt-dev (not a versioned name) is clang's sanitizer and libFuzzer runtime on every release
    clang libclang-rt-dev clang-format
    xvfb xauth xdotool x11-utils x11-xkb-utils libx11-dev libxtst-dev dbus-daemon
    desktop-file-utils appstream man-db strace imagemagick
    python3 locales
    libxcb1-dev libxcb-damage0-dev qt6-gtk-platformtheme gnuplot-nox
    file dpkg-dev lintian devscripts
    # Qt's catalogues for the toolkit texts test
    qt6-translations-l10n
    # the screen reader and the accessibility bus the program is tested with
    orca speech-dispatcher python3-pyatspi at-spi2-core dbus-bin
    # dbus-x11, with which libdbus autolaunches a bus, so that the private sessions show they work;
    # the window managers and the Wayland compositor the program is tested under
    dbus-x11 openbox xfwm4 sway wtype wl-clipboard qt6-wayland
    # the input method daemon and the engines that commit full-width and Devanagari digits
    ibus ibus-table-cangjie5 ibus-m17n
    # every locale generated, as on many desktops and build servers, so that the suite shows it
    # depends on none being absent
    locales-all
    # a window manager that publishes no frame extents, where the frame went uncentred
    i3-wm
    # a window manager that gives new windows no focus and kept every maximise after the first
    fvwm3
    # a window manager that frames, places and maps a window in one go: the centring races there
    icewm
    # a compositor that draws no frames for Wayland windows, with its X server: the XWayland choice
    weston xwayland
    # the arm64 cross compilers, the emulator their tests run under (qemu-user: testing has no
    # qemu-user-static), GoogleTest's sources
    crossbuild-essential-arm64 qemu-user googletest
)

# What ./dev.sh cross TARGET needs beyond that, for each target.
declare -A cross_packages=(
    [aarch64]=""
    [i686]="g++-i686-linux-gnu"
    [mingw]="g++-mingw-w64-x86-64-posix wine64"
)

log() { printf '==> %s\n' "$*" >&2; }
fail() {
    printf '==> %s\n' "$*" >&2
    exit 1
}

command_name=${1:-}
again="then run ./dev.sh $command_name again"

. tools/dev/install-packages.sh
. tools/dev/display.sh
. tools/dev/os-release.sh

# configure PRESET [CMAKE ARGS...]: configures build/PRESET. The output is kept in
# build/PRESET/configure.log and shown when it fails; the notices of tests left out are shown.
configure() {
    local preset=$1
    shift
    mkdir -p "build/$preset"
    local output=build/$preset/configure.log
    if ! cmake --preset "$preset" "$@" >"$output" 2>&1; then
        cat "$output" >&2
        fail "configuring build/$preset failed (its output above is kept in $output)"
    fi
    grep -E '^-- .* left out' "$output" >&2 || true
}

build() {
    local preset=$1
    shift
    cmake --build --preset "$preset" --parallel "$jobs" "$@"
}

run_suite() {
    ctest --preset "$1" --parallel "$jobs"
}

cmd_start() {
    install_packages "${start_packages[@]}"
    require_display
    configure release
    build release
    exec build/release/app/calculadora
}

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the
# first report; the differential test runs its short form there.
sanitized_suite() {
    log "AddressSanitizer + UndefinedBehaviorSanitizer build, warnings as errors"
    configure asan && build asan && run_suite asan
}

# Runs every libFuzzer target of fuzz/ for the given seconds each, growing a working corpus in
# build/fuzz/corpus from the seeds in fuzz/corpus; a failing input is left in build/fuzz/artifacts.
fuzz_targets() {
    local seconds=$1
    log "libFuzzer build (clang, ASan + UBSan)"
    configure fuzz
    local targets=()
    for seeds in fuzz/corpus/*/; do
        targets+=("$(basename "$seeds")")
    done
    build fuzz --target "${targets[@]}" || return 1
    mkdir -p build/fuzz/artifacts
    for target in "${targets[@]}"; do
        log "fuzzing $target for ${seconds}s"
        mkdir -p "build/fuzz/corpus/$target"
        local dict=()
        [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
        # A smaller quarantine keeps AddressSanitizer's resident memory under the RSS limit on
        # long runs. libFuzzer looks for leaks after each input; at its exit only the target's
        # window and application are left, which it never ends, and whose font caches Qt 6.11
        # leaves unreachable there.
        QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp \
            ASAN_OPTIONS=quarantine_size_mb=64:leak_check_at_exit=0 \
            "build/fuzz/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=4096 \
            -max_len=8192 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ "${dict[@]}" \
            "build/fuzz/corpus/$target" "fuzz/corpus/$target" 2>"build/fuzz/$target.log" \
            || { tail -n 40 "build/fuzz/$target.log" >&2; return 1; }
        grep -E '^(Done|stat::number_of_executed_units)' "build/fuzz/$target.log" >&2
    done
}

cmd_fuzz() {
    install_packages "${start_packages[@]}" "${test_packages[@]}"
    fuzz_targets "${1:-60}"
}

# preset_suite PRESET WHAT: configures, builds and tests one preset.
preset_suite() {
    log "$2"
    configure "$1" && build "$1" && run_suite "$1"
}

# Windows programs run under wine64, from Debian's /usr/lib/wine (not in PATH), with a prefix of
# their own in the build folder, ended with its server: the build's generators as well as the
# tests (the mingw test preset says the same for ctest alone).
mingw_suite() {
    mkdir -p build/mingw/wine-prefix
    local status=0
    PATH=/usr/lib/wine:$PATH WINEPREFIX=$root/build/mingw/wine-prefix WINEDEBUG=-all \
        preset_suite mingw "cross build for Windows x64, tests under wine" || status=$?
    PATH=/usr/lib/wine:$PATH WINEPREFIX=$root/build/mingw/wine-prefix wineserver -k 2>/dev/null || true
    return $status
}

cmd_cross() {
    local target=${1:-}
    case $target in
    aarch64 | i686 | mingw) ;;
    *)
        echo "usage: ./dev.sh cross aarch64|i686|mingw" >&2
        exit 2
        ;;
    esac
    install_packages "${start_packages[@]}" "${test_packages[@]}"
    [ "$target" != mingw ] || require_candidate wine64 "./dev.sh cross mingw (its tests run under wine)"
    # shellcheck disable=SC2086 # a list of package names
    install_packages ${cross_packages[$target]}
    case $target in
    aarch64) preset_suite aarch64 "cross build for arm64, tests under qemu" ;;
    i686)
        # long double is the x87 format there too: both arithmetics, each in a build of its own.
        preset_suite i686 "cross build for 32-bit x86, tests under qemu"
        preset_suite i686-soft "the same with the software arithmetic"
        ;;
    mingw) mingw_suite ;;
    esac
}

# stage NAME COMMAND...: one stage of the test command, in a subshell. A failing stage is noted
# and the next one still runs, so that one run (in CI, one release run) shows every stage that
# fails; the command fails at the end, naming them.
failed_stages=()
stage() {
    local name=$1
    shift
    ("$@") || failed_stages+=("$name")
}

cmd_test() {
    install_packages "${start_packages[@]}" "${test_packages[@]}"
    log "checking the formatting"
    stage "the format check" tools/check-format.sh
    stage "the ci suite" preset_suite ci "release build, warnings as errors"
    # The Qt-free part with the software arithmetic in place of the x87 one; the differential
    # test runs its short form, as the release build already compares the software arithmetic
    # with the reference in full.
    stage "the soft suite" preset_suite soft \
        "software arithmetic build of the Qt-free part, warnings as errors"
    # arm64 has no x87 format: the software arithmetic under qemu, the differential test short.
    stage "the aarch64 suite" preset_suite aarch64 \
        "cross build for arm64, tests under qemu, warnings as errors"
    stage "the asan suite" sanitized_suite
    stage "the fuzzers" fuzz_targets 20
    if [ ${#failed_stages[@]} -ne 0 ]; then
        local names
        names=$(printf '%s, ' "${failed_stages[@]}")
        fail "the test command failed in ${names%, } (see above)"
    fi
}

cmd_soak() {
    install_packages "${start_packages[@]}" "${test_packages[@]}"
    configure release
    build release --target calc-soak
    QT_QPA_PLATFORM=offscreen build/release/tools/calc-soak/calc-soak "$@"
}

# Needs root or sudo: builds the release package and hands it to tools/dev/clean-install.sh.
cmd_clean_install() {
    local release=${1:-12}
    install_packages "${start_packages[@]}" file dpkg-dev debootstrap
    configure release
    build release
    local deb
    deb=$(tests/package/build-package.sh build/release build/release/deb)
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || fail "clean-install needs root: run it as root"
        as_root=(sudo)
    fi
    "${as_root[@]}" tools/dev/clean-install.sh "$deb" build/clean-root "$release"
}

# Needs root: debootstrap, mount and chroot (tools/dev/release-run.sh).
cmd_release() {
    [ "$(id -u)" -eq 0 ] || fail "the release run needs root (debootstrap, mount, chroot): run it as root"
    install_packages debootstrap git
    tools/dev/release-run.sh "$1" build/release-run
}

cmd_bench() {
    install_packages "${start_packages[@]}" "${test_packages[@]}"
    configure bench
    build bench
    bench/run-all.sh build/bench "$@"
}

case "${1:-}" in
start) cmd_start ;;
bench)
    shift
    cmd_bench "$@"
    ;;
test) cmd_test ;;
soak) shift; cmd_soak "$@" ;;
fuzz) cmd_fuzz "${2:-60}" ;;
clean-install) cmd_clean_install "${2:-12}" ;;
release) cmd_release "${2:-}" ;;
cross) cmd_cross "${2:-}" ;;
desktops) shift; . tools/dev/desktops.sh; cmd_desktops "$@" ;;
install-deps) install_packages "${start_packages[@]}" "${test_packages[@]}" ;;
list-packages) printf '%s\n' "${start_packages[@]}" "${test_packages[@]}" ;;
*)
    sed -n '3,/^set /{/^#/p}' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
