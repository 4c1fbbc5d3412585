#!/usr/bin/env bash
# Builds the project and runs every test; installs what is missing. The
# builds, tests and packages are CMake's workflows (CMakePresets.json); the
# stages below run them in turn, each with its output in a log of its own
# under test-logs/:
#
#   pugixml source  pugixml's source from Debian's archive, unpacked once
#              into a cache (scripts/pugixml-source.sh)
#   lock test  the set-up's package installs wait while another package
#              manager holds its locks (against a scratch apt and dpkg state)
#   default    build/: the tool, every test, the packages (the quick stage)
#   busy       the tests that wait for a peer or for files, again while
#              spinning processes keep every core busy
#   package    (ctest --preset package, after the default workflow made
#              the packages) the Debian packages unpacked into a scratch root, the
#              program launched and clicked, the library's example built
#              against the -dev package; lintian on both
#   library    (ctest --preset library) console_xml on its own: built
#              without Qt, installed, used by
#              examples/library through CMake and pkg-config
#   windows    the Windows program: static Qt built once into a cache
#              (2 minutes on 15 cores, some 15 on two, the first time), build-windows/, every test
#              under Wine, the bundle, the window tests at each scaling, one
#              launch from a FAT32 stick (scripts/windows-build.sh)
#   sanitize   build-sanitize/: everything with clang under AddressSanitizer
#              and UndefinedBehaviorSanitizer, plus the fuzz targets, each
#              fuzzing for FUZZ_SECONDS (default 60) over its corpus
#   lint       build-lint/: clang-tidy on every source as it compiles, and
#              the format check
#
# Set BRANTEL_QUICK=1 to run only the default and busy stages.
# Each stage prints one line as it ends, with its time (and its tests'
# count); a stage that fails is named with its log, whose end follows.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
export QT_QPA_PLATFORM=offscreen # the window tests need no screen
logs=$PWD/test-logs
rm -rf "$logs"
mkdir -p "$logs"
suite_started=$SECONDS

# stage NAME COMMAND...: runs COMMAND with its output in test-logs/NAME.log.
stage() {
    local name=$1 started=$SECONDS status=0 log=$logs/$1.log
    shift
    "$@" >"$log" 2>&1 || status=$?
    local took=$((SECONDS - started))
    if [ "$status" -ne 0 ]; then
        {
            echo "=== $name: FAILED after $took s (exit status $status); its log: $log, which ends:"
            tail -n 80 "$log"
            echo "=== $name: FAILED (exit status $status); its log: $log"
        } >&2
        exit "$status"
    fi
    local counted
    counted=$(grep -E '^[0-9]+% tests passed' "$log" | tr '\n' ';' | sed 's/;$//; s/;/; /g' || true)
    echo "=== $name: passed in $took s${counted:+ ($counted)}"
}

stage packages ensure_packages "${build_packages[@]}"
stage pugixml-source scripts/pugixml-source.sh
stage lock-test scripts/apt-lock-test.sh
stage default cmake --workflow --preset default
stage busy ctest --preset busy
if [ "${BRANTEL_QUICK:-0}" = 1 ]; then
    echo "=== the quick stages passed in $((SECONDS - suite_started)) s"
    exit 0
fi
stage package ctest --preset package
stage library ctest --preset library
stage windows scripts/windows-build.sh
sanitize_packages() {
    ensure_packages clang
    local clang_major
    clang_major=$(clang -dumpversion | cut -d. -f1)
    # libFuzzer and the sanitizer runtimes: their own package on Debian 12,
    # part of libclang-common on older releases.
    ensure_packages "libclang-rt-$clang_major-dev" || ensure_packages "libclang-common-$clang_major-dev"
    ensure_packages clang-tidy clang-format
}
stage sanitize-packages sanitize_packages
stage sanitize cmake --workflow --preset sanitize
stage lint cmake --workflow --preset lint
echo "=== all stages passed in $((SECONDS - suite_started)) s"
