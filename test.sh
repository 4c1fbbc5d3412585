#!/usr/bin/env bash
# Builds the project and runs every test; installs what is missing. What is
# built and tested is CMake's (CMakePresets.json: the workflows and test
# presets; CTest's labels); this runs them as stages, the independent ones
# side by side, each in a build folder of its own and with its output in a
# log of its own, test-logs/STAGE.log:
#
#   packages        every stage's Debian packages, installed at once first
#   pugixml-source  pugixml's pinned source, unpacked once into the cache
#   then side by side:
#   lock-test  the set-up's package installs wait while another package
#              manager holds its locks (a scratch apt and dpkg state)
#   default    build/: the default workflow (the tool, every test, the packages)
#   busy       after default: the tests that wait for a peer or for files,
#              again while spinning processes keep every core busy
#   package    after default: the Debian packages unpacked and run
#   library    console_xml on its own, in a folder of its own
#   windows    build-windows/: the Windows workflow and the rest under Wine
#              (scripts/windows-build.sh); its FAT32 stick launch compares
#              with the Linux program's macros, so it waits for package
#   sanitize-lint  build-sanitize-lint/: the sanitize and lint builds in
#              one (the lint build was the sanitize build with clang-tidy):
#              clang-tidy as it compiles, then every test under the
#              sanitizers, the fuzz targets and the format check
#   last:
#   etc-apt    /etc/apt byte for byte as it was after the packages stage
#
# One busy phase at a time: the busy stage and the Windows stage's busy step
# take one lock, so that the waiting tests face every core spinning once
# over, never twice over; the largest builds beside them compile at a lower
# priority (nice), so that they take little from the spinners and the tests.
#
# On a machine of fewer than four cores or 12 GB the stages run one after
# the other, in the order above (BRANTEL_SIDE_BY_SIDE=0 or 1 chooses).
#
# Each stage prints one line as it ends: its name, its time, its tests'
# count or, when it failed, its exit status and the last line of its log
# that says why; after all stages, each failed stage's log ends are shown in
# turn. BRANTEL_QUICK=1 runs the default and busy stages only.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
. scripts/steps.sh
jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
export QT_QPA_PLATFORM=offscreen # the window tests need no screen
logs=$PWD/test-logs
rm -rf "$logs"
mkdir -p "$logs"
# Where the stages leave their results, for the stages that wait for others.
export BRANTEL_STAGE_RESULTS=$logs BRANTEL_BUSY_LOCK=$logs/busy.lock
suite_started=$SECONDS

# stage NAME COMMAND...: runs COMMAND with its output in test-logs/NAME.log,
# prints its line and leaves its result (passed or failed) for the others.
stage() {
    local name=$1 started=$SECONDS status=0 log=$logs/$1.log cpu_before
    shift
    children_cpu
    cpu_before=$cpu_now
    "$@" </dev/null >"$log" 2>&1 || status=$?
    local took=$((SECONDS - started))
    children_cpu
    echo "$name $took $((cpu_now - cpu_before))" >"$logs/$name.times"
    if [ "$status" -ne 0 ]; then
        echo failed >"$logs/$name.result"
        echo "=== $name: FAILED after $took s (exit status $status): $(failure_reason "$log"); its log: $log"
        return "$status"
    fi
    echo passed >"$logs/$name.result"
    local counted
    counted=$(grep -E '^[0-9]+% tests passed' "$log" | tr '\n' ';' | sed 's/;$//; s/;/; /g' || true)
    echo "=== $name: passed in $took s${counted:+ ($counted)}"
}

# cpu_now: the processor seconds (user and system) of the processes this
# shell has waited for, each stage's own, for the machine's load (the
# spinners of the busy fixture are no one's children, so they do not count).
# `times` runs in this shell itself: in a command substitution's subshell it
# would report that subshell's children.
children_cpu() {
    local file=$logs/.cpu.$BASHPID
    times >"$file"
    cpu_now=$(sed -n 2p "$file" | awk '{ total = 0; for (i = 1; i <= NF; i++) { split($i, part, "m"); total += part[1] * 60 + part[2] } printf "%d\n", total }')
    rm -f "$file"
}

# Why LOG's stage failed, in a line: the tests CTest names as failed, else
# the last line that says what failed, else the last line.
failure_reason() {
    local said
    said=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*([A-Za-z ]*)\)$/\1/p' "$1" | paste -s -d ',' - | sed 's/,/, /g')
    [ -z "$said" ] || said="the tests that failed: $said"
    [ -n "$said" ] || said=$(grep -E 'FAILED|[Ff]ailed|[Ee]rror' "$1" | tail -n 1 || true)
    [ -n "$said" ] || said=$(tail -n 1 "$1")
    printf '%s' "${said:0:300}"
}

# after STAGE... NAME COMMAND...: stage NAME once every STAGE has passed; where
# one has not, NAME is not run and says why. Started in the background.
after() {
    local needed=()
    while [ "$1" != -- ]; do needed+=("$1"); shift; done
    shift
    local name=$1 first
    for first in "${needed[@]}"; do
        if ! after_stage "$first"; then
            echo failed >"$logs/$name.result"
            echo "=== $name: NOT RUN, because $first did not pass"
            return 1
        fi
    done
    stage "$@"
}

# The stage's line alone when it fails: the log's end comes after all stages.
stage_or_exit() {
    stage "$@" || { show_failures; exit 1; }
}
show_failures() {
    local result name
    for result in "$logs"/*.result; do
        [ "$(cat "$result")" = failed ] || continue
        name=$(basename "$result" .result)
        [ -f "$logs/$name.log" ] || continue
        echo "=== $name: the end of its log ($logs/$name.log):"
        tail -n 60 "$logs/$name.log"
        echo "=== $name: FAILED; its log: $logs/$name.log"
    done >&2
}

# Every stage's packages at once, so that no two stages install side by side.
suite_packages() {
    ensure_packages "${build_packages[@]}" "${display_packages[@]}"
    [ "${BRANTEL_QUICK:-0}" = 1 ] && return 0
    ensure_packages pkg-config binutils file unzip zip lintian dpkg-dev perl ninja-build qt6-base-dev-tools \
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 fonts-wine icoutils fusefat fuse dosfstools \
        clang clang-tidy clang-format
    local clang_major
    clang_major=$(clang -dumpversion | cut -d. -f1)
    # libFuzzer and the sanitizer runtimes: their own package on Debian 12,
    # part of libclang-common on older releases.
    ensure_packages "libclang-rt-$clang_major-dev" || ensure_packages "libclang-common-$clang_major-dev"
}

# /etc/apt as a list of its entries and their contents' digests; nothing the
# suite does after installing its packages may change it.
etc_apt_manifest() {
    (cd /etc/apt && find . -printf '%y %m %s %p %l\n' | LC_ALL=C sort \
        && find . -type f -readable -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}
etc_apt_unchanged() {
    etc_apt_manifest >"$logs/etc-apt.after"
    if ! diff "$logs/etc-apt.before" "$logs/etc-apt.after"; then
        echo "FAILED: /etc/apt changed while the suite ran (above: < before, > after); the suite must leave it alone"
        return 1
    fi
    echo "/etc/apt: $(wc -l <"$logs/etc-apt.after") entries and digests, the same before and after"
}

stage_or_exit packages suite_packages
# Every build compiles through ccache, its cache beside Qt's under the
# suite's own cache folder (not the user's ~/.ccache): a second run on the
# same machine recompiles only what changed. Each build folder is a fresh
# CMake configuration, so the launchers are taken from here.
export CCACHE_DIR=$brantel_cache/ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=8G
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
etc_apt_manifest >"$logs/etc-apt.before"
stage_or_exit pugixml-source scripts/pugixml-source.sh

# The sanitize and lint build has the most to compile, and no stage waits
# for it: it compiles with the cores that the others leave (nice), as the
# library stage does (its builds and tests wait for nothing), so that the
# Windows stage, the longest, and the default build, which the package and
# the stick launch wait for, go first; and so that while a busy phase runs,
# what competes with its waiting tests is its own spinners, one a core, and
# little more. The sanitize and lint tests run as every other stage's do.
sanitize_lint() {
    cmake --preset sanitize-lint
    nice -n 10 cmake --build --preset sanitize-lint
    ctest --preset sanitize-lint
}

# Side by side where the machine has room for it: four cores and 12 GB. On
# a smaller one the builds would only take turns at the same cores and,
# together, more memory than it has, so the stages run one after the other,
# in the same order. BRANTEL_SIDE_BY_SIDE=1 or 0 decides otherwise.
side_by_side=${BRANTEL_SIDE_BY_SIDE:-}
if [ -z "$side_by_side" ]; then
    memory_kb=$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo)
    side_by_side=0
    if [ "$jobs" -ge 4 ] && [ "$memory_kb" -ge $((12 * 1024 * 1024)) ]; then
        side_by_side=1
    fi
fi
pids=()
failed=0
launch() {
    if [ "$side_by_side" = 1 ]; then
        "$@" &
        pids+=($!)
    else
        "$@" || failed=1
    fi
}
launch stage default cmake --workflow --preset default
launch after default -- busy one_busy_phase ctest --preset busy
if [ "${BRANTEL_QUICK:-0}" != 1 ]; then
    launch stage lock-test scripts/apt-lock-test.sh
    launch after default -- package ctest --preset package
    launch after default -- library nice -n 10 ctest --preset library
    launch stage windows scripts/windows-build.sh
    launch stage sanitize-lint sanitize_lint
fi
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
stage etc-apt etc_apt_unchanged || failed=1
if [ "$failed" -ne 0 ]; then
    show_failures
    echo "=== the suite FAILED after $((SECONDS - suite_started)) s: $(grep -l failed "$logs"/*.result | xargs -n1 basename | sed 's/\.result$//' | tr '\n' ' ')" >&2
    exit 1
fi
cpu=$(cat "$logs"/*.times | awk '{ total += $3 } END { print total }')
echo "=== all stages passed in $((SECONDS - suite_started)) s, their processes busy for $cpu processor seconds" \
    "($(sort -k3 -n -r "$logs"/*.times | awk '{ printf "%s%s %d", sep, $1, $3; sep = ", " }'))"
