#!/usr/bin/env bash
# Keeps every core busy with spinning processes, for the tests that wait for
# a peer or for files: a test that waited against a short clock instead of
# for its event fails while they spin. CTest's fixture "busy_cores" starts
# them before those tests and stops them after. Each spinner also ends by
# itself once the pid file is gone or after half an hour, so that a run cut
# short (a killed ctest, a second start) never leaves them spinning.
# Usage: scripts/busy-cores.sh start PIDFILE | stop PIDFILE
set -euo pipefail
pidfile=$2
case "$1" in
start)
    cores=$(nproc)
    touch "$pidfile"
    for _ in $(seq "$((cores < 2 ? 2 : cores))"); do
        # Apart from CTest's pipes, so that the test ends while they spin.
        # shellcheck disable=SC2016 # expanded by the spinner's own shell
        setsid bash -c 'while [ -e "$1" ] && [ "$SECONDS" -lt 1800 ]; do :; done' spinner "$pidfile" \
            </dev/null >/dev/null 2>&1 &
        echo "$!" >>"$pidfile"
    done
    echo "$(wc -l <"$pidfile") spinning processes keep the cores busy"
    ;;
stop)
    [ -f "$pidfile" ] || { echo "no spinning processes to stop"; exit 0; }
    rm -f "$pidfile"
    # By their command line, which names this pid file, not by a process id
    # that the system may since have given to another process.
    pkill -f "spinner $pidfile\$" 2>/dev/null || true
    echo "the spinning processes stopped"
    ;;
*)
    echo "usage: $0 start|stop PIDFILE" >&2
    exit 2
    ;;
esac
