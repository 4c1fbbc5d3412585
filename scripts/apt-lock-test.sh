#!/usr/bin/env bash
# The set-up scripts wait while another package manager holds its locks, as
# on a fresh machine that runs its own updates at start-up: the package
# lists' lock (an update running) and dpkg's front-end lock (an install
# running) are each held for a few seconds by a stand-in, and apt_get must
# wait, say so and then succeed.
# Usage: scripts/apt-lock-test.sh   (as root, or with sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# Holds LOCK the way apt and dpkg take it (fcntl) for SECONDS, then lets go.
hold_lock() {
    as_root python3 -c '
import fcntl, sys, time
with open(sys.argv[1], "a") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    print("held", flush=True)
    time.sleep(float(sys.argv[2]))
' "$1" "$2"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for case in "/var/lib/apt/lists/lock:update -qq" "/var/lib/dpkg/lock-frontend:install -y -qq --no-install-recommends python3"; do
    lock=${case%%:*}
    command=${case#*:}
    hold_lock "$lock" 8 >"$work/holder" &
    holder=$!
    for _ in $(seq 600); do [ -s "$work/holder" ] && break; sleep 0.1; done
    [ -s "$work/holder" ] || { echo "FAILED: the stand-in could not take $lock" >&2; exit 1; }
    started=$SECONDS
    # shellcheck disable=SC2086 # the command's words
    apt_get $command >"$work/out" 2>&1 || { cat "$work/out" >&2; echo "FAILED: apt-get $command did not wait for $lock" >&2; exit 1; }
    waited=$((SECONDS - started))
    wait "$holder"
    grep -E 'Waiting for the package manager' "$work/out" >/dev/null \
        || { cat "$work/out" >&2; echo "FAILED: apt-get $command waited for $lock without saying so" >&2; exit 1; }
    [ "$waited" -ge 5 ] || { cat "$work/out" >&2; echo "FAILED: apt-get $command ended after $waited s, while $lock was held for 8 s" >&2; exit 1; }
    echo "apt-get $command: waited $waited s for $lock, saying: $(grep -m1 -E 'Waiting for' "$work/out" || true)"
    rm -f "$work/holder"
done
