# Sourced by the click scripts: the fake console (build/app/link/tests/
# fake_console, a console's telnet remote on loopback) started for a click
# that sends offsets from the window's console panel.
#
#   start_fake_console PROGRAM DIR [missing fixture...]   starts it and sets
#       console_port, console_log (each line it hears after the login) and
#       console_pid; fails when it does not come up within 10 s. A send that
#       fails leaves a screenshot of the display beside the log.
#   stop_fake_console
#   heard_the_macro MACRO   fails, saying what differs, unless the console
#       heard exactly the <text> lines of the macro file MACRO, then Exit.
start_fake_console() {
    local program=$1 dir=$2 tries
    shift 2
    rm -f "$dir/console-port"
    console_log=$dir/console-heard.txt
    "$program" "$dir/console-port" "$console_log" "$@" &
    console_pid=$!
    for tries in $(seq 100); do
        if [ -s "$dir/console-port" ]; then
            console_port=$(cat "$dir/console-port")
            export console_port console_log
            return 0
        fi
        kill -0 "$console_pid" 2>/dev/null || { echo "the fake console ended at start" >&2; return 1; }
        sleep 0.1
    done
    echo "the fake console did not come up within 10 s" >&2
    return 1
}

stop_fake_console() {
    [ -z "${console_pid:-}" ] || kill "$console_pid" 2>/dev/null || true
    console_pid=
}

heard_the_macro() {
    local macro=$1 expected
    expected=$( (sed -n 's/.*<text>\(.*\)<\/text>.*/\1/p' "$macro" | tr -d '\r'; echo Exit) )
    if [ "$expected" != "$(cat "$console_log")" ]; then
        echo "the console heard other lines than those of $macro:" >&2
        diff <(echo "$expected") "$console_log" >&2 || true
        return 1
    fi
}
