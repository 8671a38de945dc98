#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Calculadora's one entry point for developers and CI. On a fresh Debian 12 machine it installs
# what is missing (through sudo when not root), then builds and runs.
#   ./dev.sh start           install what building and running need, build, start the calculator
#   ./dev.sh test            build with warnings as errors, run the whole suite headless, build
#                            and check the Debian package
#   ./dev.sh bench [--quick] build and run the whole benchmark set, print the table of ratios
#   ./dev.sh soak [ARGS]     a million random actions on the calculator window (calc-soak ARGS)
#   ./dev.sh fuzz [SECONDS]  run each libFuzzer target for SECONDS (default 60)
#   ./dev.sh clean-install   install the package in a fresh Debian 12 root, run it, purge it
#   ./dev.sh cross TARGET    cross-build the Qt-free part and run its tests under an emulator:
#                            aarch64 (qemu), i686 (qemu) or mingw (Windows x64, wine)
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
    clang libclang-rt-14-dev clang-format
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
    # the arm64 cross compilers, the emulator their tests run under, GoogleTest's sources
    crossbuild-essential-arm64 qemu-user-static googletest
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

# configure DIR [CMAKE ARGS...]
configure() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
}

build() {
    cmake --build "$1" --parallel "$jobs"
}

cmd_start() {
    install_packages "${start_packages[@]}"
    require_display
    configure build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    build build/release
    exec build/release/app/calculadora
}

run_suite() {
    local dir=$1
    ( cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout 600 )
}

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the
# first report; the differential test runs its short form there.
sanitized_suite() {
    log "AddressSanitizer + UndefinedBehaviorSanitizer build, warnings as errors"
    configure build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALC_WERROR=ON -DCALC_SANITIZE=ON \
        -DCALC_REFERENCE_DEFAULT_CASES=200000
    build build/asan
    ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
        LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_suite build/asan
}

# Runs every libFuzzer target of fuzz/ for the given seconds each, growing a working corpus in
# build/fuzz/corpus from the seeds in fuzz/corpus; a failing input is left in build/fuzz/artifacts.
fuzz_targets() {
    local seconds=$1
    log "libFuzzer build (clang, ASan + UBSan)"
    configure build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCALC_WERROR=ON -DCALC_FUZZ=ON -DCALC_BUILD_GUI=ON
    local targets=()
    for seeds in fuzz/corpus/*/; do
        targets+=("$(basename "$seeds")")
    done
    cmake --build build/fuzz --parallel "$jobs" --target "${targets[@]}"
    mkdir -p build/fuzz/artifacts
    for target in "${targets[@]}"; do
        log "fuzzing $target for ${seconds}s"
        mkdir -p "build/fuzz/corpus/$target"
        local dict=()
        [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
        # A smaller quarantine keeps AddressSanitizer's resident memory under the RSS limit on
        # long runs.
        QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp \
            ASAN_OPTIONS=quarantine_size_mb=64 \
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

# The Qt-free part (the arithmetic, calc-eval and their tests) with the software arithmetic in
# place of the x87 one; the differential test runs its short form, as the release build already
# compares the software arithmetic with the reference in full.
soft_suite() {
    log "software arithmetic build of the Qt-free part, warnings as errors"
    configure build/soft -DCMAKE_BUILD_TYPE=Release -DCALC_WERROR=ON -DCALC_SOFT_EXTENDED=ON \
        -DCALC_BUILD_GUI=OFF -DCALC_REFERENCE_DEFAULT_CASES=200000
    build build/soft
    run_suite build/soft
}

# cross_suite TOOLCHAIN DIR [CMAKE ARGS...]: the Qt-free part built in DIR with
# cmake/toolchains/TOOLCHAIN.cmake, its tests run under the toolchain's emulator.
cross_suite() {
    local toolchain=$1 dir=$2
    shift 2
    log "cross build for $toolchain in $dir, tests under its emulator"
    configure "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCALC_WERROR=ON -DCALC_BUILD_GUI=OFF "$@"
    build "$dir"
    run_suite "$dir"
}

# Windows programs run under wine64 (Debian keeps it in /usr/lib/wine), with a prefix of their
# own in the build folder, ended with its server.
mingw_suite() {
    local prefix=$root/build/mingw/wine-prefix
    mkdir -p "$prefix"
    local status=0
    PATH=/usr/lib/wine:$PATH WINEPREFIX=$prefix WINEDEBUG=-all \
        cross_suite x86_64-w64-mingw32 build/mingw || status=$?
    PATH=/usr/lib/wine:$PATH WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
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
    # shellcheck disable=SC2086 # a list of package names
    install_packages "${start_packages[@]}" "${test_packages[@]}" ${cross_packages[$target]}
    case $target in
    aarch64) cross_suite aarch64-linux-gnu build/aarch64 ;;
    i686)
        # long double is the x87 format there too: both arithmetics, each in a build of its own.
        cross_suite i686-linux-gnu build/i686
        cross_suite i686-linux-gnu build/i686-soft -DCALC_SOFT_EXTENDED=ON
        ;;
    mingw) mingw_suite ;;
    esac
}

cmd_test() {
    install_packages "${start_packages[@]}" "${test_packages[@]}"
    log "checking the formatting"
    tools/check-format.sh
    log "release build, warnings as errors"
    configure build/ci -DCMAKE_BUILD_TYPE=Release -DCALC_WERROR=ON -DCALC_BUILD_BENCHMARKS=ON
    build build/ci
    run_suite build/ci
    soft_suite
    # arm64 has no x87 format: the software arithmetic under qemu, the differential test short.
    cross_suite aarch64-linux-gnu build/aarch64 -DCALC_REFERENCE_DEFAULT_CASES=100000
    sanitized_suite
    fuzz_targets 20
}

cmd_soak() {
    install_packages "${start_packages[@]}" "${test_packages[@]}"
    configure build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    cmake --build build/release --parallel "$jobs" --target calc-soak
    QT_QPA_PLATFORM=offscreen build/release/tools/calc-soak/calc-soak "$@"
}

# Needs root or sudo: builds the release package and hands it to tools/dev/clean-install.sh.
cmd_clean_install() {
    install_packages "${start_packages[@]}" file dpkg-dev debootstrap
    configure build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    build build/release
    local deb
    deb=$(tests/package/build-package.sh build/release build/release/deb)
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || fail "clean-install needs root: run it as root"
        as_root=(sudo)
    fi
    "${as_root[@]}" tools/dev/clean-install.sh "$deb" build/clean-root
}

cmd_bench() {
    install_packages "${start_packages[@]}" "${test_packages[@]}"
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DCALC_WERROR=ON -DCALC_BUILD_BENCHMARKS=ON \
        -DBUILD_TESTING=OFF
    build build/bench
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
clean-install) cmd_clean_install ;;
cross) cmd_cross "${2:-}" ;;
install-deps) install_packages "${start_packages[@]}" "${test_packages[@]}" ;;
*)
    sed -n '3,/^set /{/^#/p}' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
