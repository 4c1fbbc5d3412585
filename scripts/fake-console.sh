# Sourced by the click scripts: the fake console (build/app/link/tests/
# fake_console, a console's telnet remote on loopback) started for a click
# that sends offsets from the window's console panel.
#
#   start_fake_console PROGRAM DIR [missing fixture...]   starts it and sets
#       console_port, console_log (each line it hears after the login),
#       console_state (every fixture's offsets after each command) and
#       console_pid; fails when it does not come up within 60 s. A send that
#       fails leaves a screenshot of the display beside the log.
#   stop_fake_console
#   start_other_console PROGRAM DIR   a second console beside the first, for
#       what must not reach it: sets other_port and other_log (empty while it
#       heard nothing); stop_other_console ends it.
#   heard_the_macro MACRO [missing fixture...]   fails, saying what differs,
#       unless the console, which held no offsets, heard the <text> lines of
#       the macro file MACRO (their numbers in plain decimals) as its Assign lines (but those of the fixtures
#       it lacks), between the List lines of the send, and ended with Exit.
#   offsets_are STATE HELD [MACRO [missing fixture...]]   fails, saying what
#       differs, unless the console's STATE holds the offsets of the file
#       HELD (as FAKE_CONSOLE_OFFSETS reads it), with MACRO's offsets added
#       for the fixtures the console has.
# Waits for the fake console PID to write its port into PORT_FILE and
# prints it; fails when it ends first or does not come up within 60 s.
await_console_port() {
    local port_file=$1 pid=$2 tries
    for tries in $(seq 600); do
        if [ -s "$port_file" ]; then
            cat "$port_file"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || { echo "the fake console ended at start" >&2; return 1; }
        sleep 0.1
    done
    echo "the fake console did not come up within 60 s" >&2
    return 1
}

start_fake_console() {
    local program=$1 dir=$2
    shift 2
    rm -f "$dir/console-port"
    console_log=$dir/console-heard.txt
    console_state=$dir/console-state.txt
    rm -f "$console_state"
    FAKE_CONSOLE_STATE=$console_state "$program" "$dir/console-port" "$console_log" "$@" &
    console_pid=$!
    console_port=$(await_console_port "$dir/console-port" "$console_pid") || return 1
    export console_port console_log console_state
}

start_other_console() {
    local program=$1 dir=$2
    mkdir -p "$dir"
    rm -f "$dir/console-port"
    other_log=$dir/console-heard.txt
    "$program" "$dir/console-port" "$other_log" &
    other_pid=$!
    other_port=$(await_console_port "$dir/console-port" "$other_pid") || return 1
    export other_port other_log
}

stop_other_console() {
    [ -z "${other_pid:-}" ] || kill "$other_pid" 2>/dev/null || true
    other_pid=
}

stop_fake_console() {
    [ -z "${console_pid:-}" ] || kill "$console_pid" 2>/dev/null || true
    console_pid=
}

heard_the_macro() {
    local macro=$1 expected heard missing
    shift
    # The macro's lines and the send's Assigns are the same command lines.
    expected=$(sed -n 's/.*<text>\(.*\)<\/text>.*/\1/p' "$macro" | tr -d '\r')
    for missing in "$@"; do
        expected=$(grep -v -F "Assign $missing /" <<<"$expected") || true
    done
    heard=$(grep '^Assign ' "$console_log") || true
    if [ "$expected" != "$heard" ] || [ "$(tail -n 1 "$console_log")" != Exit ]; then
        echo "the console heard other lines than those of $macro:" >&2
        diff <(echo "$expected") <(echo "$heard") >&2 || true
        echo "all it heard:" >&2
        cat "$console_log" >&2
        return 1
    fi
}

offsets_are() {
    python3 - "$@" <<'PYTHON'
import re, sys

def sub_fixture(kind, number):
    return f"{kind} {number if '.' in number else number + '.1'}"

def held(path):
    offsets = {}
    with open(path) as f:
        for line in f:
            kind, number, pan, tilt = line.split()
            offsets[sub_fixture(kind, number)] = [float(pan), float(tilt)]
    return offsets

state_file, held_file = sys.argv[1:3]
expected = held(held_file)
if len(sys.argv) > 3:
    missing = {sub_fixture(*name.split()) for name in sys.argv[4:]}
    with open(sys.argv[3], encoding="utf-8") as f:
        for kind, number, attribute, value in re.findall(
                r"<text>Assign (\w+) ([0-9.]+) /(pan|tilt)offset=([^<]+)</text>", f.read()):
            key = sub_fixture(kind, number)
            if key not in missing:
                offsets = expected.setdefault(key, [0.0, 0.0])
                offsets[0 if attribute == "pan" else 1] += float(value)
state = held(state_file)
keys = sorted(set(expected) | set(state))
differ = [(k, expected.get(k, [0.0, 0.0]), state.get(k, [0.0, 0.0])) for k in keys
          if any(abs(a - b) > 1e-9 for a, b in zip(expected.get(k, [0.0, 0.0]), state.get(k, [0.0, 0.0])))]
for key, want, have in differ:
    print(f"{state_file}: {key} holds pan {have[0]}, tilt {have[1]}; expected pan {want[0]}, tilt {want[1]}",
          file=sys.stderr)
sys.exit(1 if differ else 0)
PYTHON
}
