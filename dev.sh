#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Calculadora's one entry point for developers and CI. On a fresh Debian 12 machine it installs
# what is missing (through sudo when not root), then builds and runs.
#   ./dev.sh start           build and start the calculator
#   ./dev.sh test            build with warnings as errors and run the whole test suite headless
#   ./dev.sh bench [--quick] build and run the whole benchmark set, print the table of ratios
#   ./dev.sh soak [ARGS]     a million random actions on the calculator window (calc-soak ARGS)
#   ./dev.sh fuzz [SECONDS]  run each libFuzzer target for SECONDS (default 60)
#   ./dev.sh install-deps    only install the Debian packages the build and the tests use
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")"
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

# Every package the build, the tests, the tools and the benchmarks use, and nothing else.
packages=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
    clang libclang-rt-14-dev clang-format
    xvfb xauth xdotool x11-utils libx11-dev libxtst-dev
    desktop-file-utils appstream man-db strace imagemagick dpkg-dev
    python3
    libxcb1-dev libxcb-damage0-dev qt6-gtk-platformtheme gnuplot-nox
    sway qt6-wayland
    qt6-translations-l10n dbus-daemon # Qt's catalogues for the toolkit texts test, its private bus
    orca speech-dispatcher python3-pyatspi at-spi2-core openbox dbus-bin
    # dbus-x11, with which libdbus autolaunches a bus, so that the private sessions show they work;
    # the window managers and the Wayland compositor the program is tested under, and the
    # Wayland client library the program asks its compositor with
    dbus-x11 openbox xfwm4 sway wtype wl-clipboard qt6-wayland libwayland-dev
)

log() { printf '==> %s\n' "$*" >&2; }

install_deps() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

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
    install_deps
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
    install_deps
    fuzz_targets "${1:-60}"
}

cmd_test() {
    install_deps
    log "checking the formatting"
    tools/check-format.sh
    log "release build, warnings as errors"
    configure build/ci -DCMAKE_BUILD_TYPE=Release -DCALC_WERROR=ON -DCALC_BUILD_BENCHMARKS=ON
    build build/ci
    run_suite build/ci
    sanitized_suite
    fuzz_targets 20
}

cmd_soak() {
    install_deps
    configure build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    cmake --build build/release --parallel "$jobs" --target calc-soak
    QT_QPA_PLATFORM=offscreen build/release/tools/calc-soak/calc-soak "$@"
}

cmd_bench() {
    install_deps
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
install-deps) install_deps ;;
*)
    sed -n '3,/^set /{/^#/p}' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
