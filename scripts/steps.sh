# Sourced by the scripts: a noisy step run quietly, which says what failed and
# why when it fails.
#
#   quietly NAME COMMAND...   runs COMMAND with its output kept in a log;
#       when it fails, prints "FAILED: NAME (exit status N)" and the log's
#       last lines to standard error, and returns its status.
#   after_stage NAME   within ./test.sh, whose stages run side by side:
#       waits until its stage NAME has ended (as long as it takes: a stage
#       always ends), and succeeds if it passed; outside ./test.sh at once.
#   one_busy_phase COMMAND...   runs COMMAND, which keeps every core busy,
#       while no other busy phase of ./test.sh runs (each has its spinners).

quietly() {
    local name=$1 log status=0
    shift
    log=$(mktemp "${TMPDIR:-/tmp}/brantel-step.XXXXXX")
    "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        {
            echo "FAILED: $name (exit status $status); the end of its output:"
            tail -n 60 "$log"
        } >&2
    fi
    rm -f "$log"
    return "$status"
}

after_stage() {
    [ -n "${BRANTEL_STAGE_RESULTS:-}" ] || return 0
    local result=$BRANTEL_STAGE_RESULTS/$1.result
    until [ -s "$result" ]; do sleep 1; done
    [ "$(cat "$result")" = passed ]
}

one_busy_phase() {
    if [ -n "${BRANTEL_BUSY_LOCK:-}" ]; then
        flock "$BRANTEL_BUSY_LOCK" "$@"
    else
        "$@"
    fi
}
