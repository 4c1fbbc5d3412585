#!/usr/bin/env bash
# The tests that wait for a peer or for files (the console link, the send,
# the console session and panel, onPC's exports), run again while every core is kept busy by
# spinning processes that this script starts and stops itself: a test that
# waited against a short clock instead of for its event fails here.
# Usage: scripts/busy-cores-test.sh BUILD_DIR   (the Windows build runs its
#        tests under Wine through CTest, in the caller's WINEPREFIX)
set -euo pipefail
build=$1
spinners=()
stop_spinners() {
    [ "${#spinners[@]}" -eq 0 ] || kill "${spinners[@]}"
    wait
}
trap stop_spinners EXIT
cores=$(nproc)
for _ in $(seq "$((cores < 2 ? 2 : cores))"); do
    (while :; do :; done) &
    spinners+=("$!")
done
echo "${#spinners[@]} spinning processes keep the cores busy"
cd "$build"
ctest --output-on-failure --timeout 900 -R '^(tst_console_link|tst_offset_sender|tst_console_session|tst_console_panel|tst_onpc_exports)$'
