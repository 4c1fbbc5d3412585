#!/usr/bin/env bash
# The set-up scripts wait while another package manager holds its locks, as
# on a fresh machine that runs its own updates at start-up: the package
# lists' lock (an update running) and dpkg's front-end lock (an install
# running) are each held for a few seconds by a stand-in, and apt_get must
# wait, say so and then succeed.
#
# Against a scratch apt and dpkg state of the test's own (apt's Dir options:
# its own lists, dpkg status, cache and no sources), never the system's
# locks: the machine's package manager is not held up for a moment.
# Usage: scripts/apt-lock-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh

# Holds LOCK the way apt and dpkg take it (fcntl) until FILE says that
# apt-get waits for it (five minutes at the most), then lets go: no deadline
# that a busy machine could miss.
hold_lock() {
    python3 -c '
import fcntl, os, sys, time
with open(sys.argv[1], "a") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    print("held", flush=True)
    for _ in range(3000):
        if os.path.exists(sys.argv[2]) and b"Waiting for the package manager" in open(sys.argv[2], "rb").read():
            break
        time.sleep(0.1)
' "$1" "$2"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
state=$work/state
mkdir -p "$state/lists/partial" "$state/dpkg/updates" "$state/cache/archives/partial" "$state/sources.list.d"
: >"$state/dpkg/status"
scratch=(-o "Dir::State::Lists=$state/lists" -o "Dir::State::status=$state/dpkg/status"
    -o "Dir::Cache=$state/cache" -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$state/sources.list.d")
# An update and an install of nothing: each takes its lock, and neither
# needs the network or changes anything outside the scratch state.
for case in "$state/lists/lock:update -qq" "$state/dpkg/lock-frontend:install -y -qq"; do
    lock=${case%%:*}
    command=${case#*:}
    rm -f "$work/out"
    hold_lock "$lock" "$work/out" >"$work/holder" &
    holder=$!
    for _ in $(seq 600); do [ -s "$work/holder" ] && break; sleep 0.1; done
    [ -s "$work/holder" ] || { echo "FAILED: the stand-in could not take $lock" >&2; exit 1; }
    started=$SECONDS
    # shellcheck disable=SC2086 # the command's words
    BRANTEL_APT_WAIT=120 apt_get "${scratch[@]}" $command >"$work/out" 2>&1 \
        || { cat "$work/out" >&2; echo "FAILED: apt-get $command did not wait for $lock" >&2; exit 1; }
    waited=$((SECONDS - started))
    wait "$holder"
    grep -E 'Waiting for the package manager' "$work/out" >/dev/null \
        || { cat "$work/out" >&2; echo "FAILED: apt-get $command did not wait for $lock, or did not say so" >&2; exit 1; }
    echo "apt-get $command: waited $waited s for $lock, saying: $(grep -m1 -E 'Waiting for' "$work/out" || true)"
    rm -f "$work/holder"
done
