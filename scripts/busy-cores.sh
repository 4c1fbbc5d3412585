#!/usr/bin/env bash
# Keeps every core busy with spinning processes, for the tests that wait for
# a peer or for files: a test that waited against a short clock instead of
# for its event fails while they spin. CTest's fixture "busy_cores" starts
# them before those tests and stops them after.
# Usage: scripts/busy-cores.sh start PIDFILE | stop PIDFILE
set -euo pipefail
pidfile=$2
case "$1" in
start)
    cores=$(nproc)
    : >"$pidfile"
    for _ in $(seq "$((cores < 2 ? 2 : cores))"); do
        # Apart from CTest's pipes, so that the test ends while they spin.
        setsid bash -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &
        echo "$!" >>"$pidfile"
    done
    echo "$(wc -l <"$pidfile") spinning processes keep the cores busy"
    ;;
stop)
    [ -f "$pidfile" ] || { echo "no spinning processes to stop"; exit 0; }
    # shellcheck disable=SC2046 # one process id a word
    kill $(cat "$pidfile") 2>/dev/null || true
    rm -f "$pidfile"
    echo "the spinning processes stopped"
    ;;
*)
    echo "usage: $0 start|stop PIDFILE" >&2
    exit 2
    ;;
esac
