# Sourced by the click scripts: runs a command on a virtual X display of its
# own.
#
#   on_virtual_display SERVER_ARGS COMMAND...   starts Xvfb with SERVER_ARGS
#       (such as "-screen 0 640x600x24") and -noreset through xvfb-run,
#       runs COMMAND there and returns its status. A display that does not
#       start is tried once more on a fresh display number; when that fails
#       too, the message names Xvfb and shows what it said.
#
# Why a display may not start: xvfb-run -a takes the first number without a
# lock file in /tmp, so two runs starting at once (a script and a test, two
# clones on one machine) can pick the same number and one Xvfb then finds the
# display taken; a server left over from a killed run holds its number until
# it ends, and its socket in /tmp/.X11-unix may outlive its lock file. With
# -a, xvfb-run retries only ten times and then runs the command without a
# display; without -a it gives up at once with "Xvfb failed to start",
# keeping Xvfb's own reason in /dev/null. So the number is chosen here,
# spread by process id and checked against locks and sockets, and Xvfb's
# output is kept.
#
# A display may also stand and still turn a client away: an X server resets
# when its last client leaves, and a program that connects during the reset
# gets "could not connect to display". The click scripts poll for the window
# with short-lived xdotool clients while the program is still starting, so
# on a busy machine (two suites at once) a program now and then connected
# into a reset and never came up. The server runs with -noreset.

# The first number from a place of this process's own on whose display no
# lock file and no socket stand.
free_display_number() {
    local number=$((100 + ($$ * 7 + RANDOM) % 800))
    while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
        number=$((number + 1))
    done
    echo "$number"
}

on_virtual_display() {
    local server_args=$1 attempt number log started status
    shift
    log=$(mktemp "${TMPDIR:-/tmp}/brantel-xvfb.XXXXXX")
    started=$(mktemp -u "${TMPDIR:-/tmp}/brantel-xvfb-started.XXXXXX")
    for attempt in 1 2; do
        number=$(free_display_number)
        status=0
        # The command's first step marks that the display stands: a failure
        # after it is the command's own.
        xvfb-run -n "$number" -e "$log" -s "-noreset $server_args" \
            bash -c 'touch "$0" && exec "$@"' "$started" "$@" || status=$?
        if [ -e "$started" ]; then
            rm -f "$started" "$log"
            return "$status"
        fi
        {
            echo "Xvfb did not start on display :$number (attempt $attempt of 2, xvfb-run status $status); it said:"
            if [ -s "$log" ]; then sed 's/^/  /' "$log"; else echo "  (nothing: Xvfb's log is empty)"; fi
        } >&2
        : >"$log"
    done
    rm -f "$log"
    echo "FAILED: no virtual display: Xvfb did not start twice (see above)" >&2
    return 1
}
