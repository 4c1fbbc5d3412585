# Sourced by the scripts: a noisy step run quietly, which says what failed and
# why when it fails.
#
#   quietly NAME COMMAND...   runs COMMAND with its output kept in a log;
#       when it fails, prints "FAILED: NAME (exit status N)" and the log's
#       last lines to standard error, and returns its status.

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
