#!/usr/bin/env bash
# Builds the project and runs every test through CTest; installs what is missing.
#
#   scripts/apt-lock-test.sh  the package installs wait while another package
#                    manager holds its locks
#   build/           the normal build and its tests
#   scripts/busy-cores-test.sh  the tests that wait for a peer or a file,
#                    again while spinning processes keep every core busy
#   scripts/package-test.sh  the stick bundle and the Debian packages, built,
#                    installed, started and clicked, the library's example
#                    built against the -dev package; lintian on both packages
#   scripts/library-test.sh  console_xml on its own: built without Qt,
#                    installed, used by examples/library through CMake and
#                    pkg-config; a shared build with its tests and exports
#   scripts/windows-build.sh  the Windows program: static Qt built once into a
#                    cache (about 30 minutes the first time), build-windows/,
#                    every test under Wine, the Windows stick bundle, clicked
#   build-sanitize/  everything again with clang under AddressSanitizer and
#                    UndefinedBehaviorSanitizer, plus the fuzz targets, each
#                    fuzzing for FUZZ_SECONDS (default 60) over its corpus
#   scripts/lint.sh  clang-format and clang-tidy, with no finding
#
# Set BRANTEL_QUICK=1 to run only the normal build and its tests.
# Each stage prints a line as it starts and one as it ends, with its time; a
# stage that fails is named with its exit status, after its own message.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen # the window tests need no screen

stage_name=''
stage_started=0
suite_started=$SECONDS
stage() {
    stage_name=$1
    stage_started=$SECONDS
    echo "=== $stage_name: started $(date +%T)"
}
stage_passed() {
    echo "=== $stage_name: passed in $((SECONDS - stage_started)) s"
    stage_name=''
}
report_end() {
    local status=$?
    if [ -n "$stage_name" ]; then
        echo "=== $stage_name: FAILED after $((SECONDS - stage_started)) s (exit status $status)" >&2
    elif [ "$status" -eq 0 ]; then
        echo "=== all stages passed in $((SECONDS - suite_started)) s"
    fi
}
trap report_end EXIT

stage "packages for the build"
ensure_packages "${build_packages[@]}"
stage_passed

stage "package manager: the set-up waits for its locks"
scripts/apt-lock-test.sh
stage_passed

stage "build/: configure and build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$jobs"
stage_passed

stage "build/: every test"
(cd build && ctest --output-on-failure --parallel "$jobs")
stage_passed

stage "build/: the tests that wait for the console or for files, with every core busy"
scripts/busy-cores-test.sh build
stage_passed
[ "${BRANTEL_QUICK:-0}" = 1 ] && exit 0

stage "package test"
scripts/package-test.sh build
stage_passed

stage "library test"
scripts/library-test.sh
stage_passed

stage "Windows build and tests under Wine"
scripts/windows-build.sh
stage_passed

stage "build-sanitize/: configure and build with clang, sanitizers and fuzz targets"
ensure_packages clang
clang_major=$(clang -dumpversion | cut -d. -f1)
# libFuzzer and the sanitizer runtimes: their own package on Debian 12, part
# of libclang-common on older releases.
ensure_packages "libclang-rt-$clang_major-dev" || ensure_packages "libclang-common-$clang_major-dev"
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DBRANTEL_SANITIZE=ON -DBRANTEL_FUZZ=ON -DFUZZ_SECONDS="${FUZZ_SECONDS:-60}"
cmake --build build-sanitize --parallel "$jobs"
stage_passed

stage "build-sanitize/: every test and fuzz target"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt
(cd build-sanitize && ctest --output-on-failure --parallel "$jobs")
stage_passed

stage "lint"
scripts/lint.sh build-sanitize
stage_passed
