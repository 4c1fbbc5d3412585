# Sourced by the click scripts: reads what the tool's window says, from the
# outside, as a user would see it.
#
#   find_window     (on the window's display) prints the id of the tool's
#       window once it has stood visible for a second; fails after 2 minutes.
#   copy_report WINDOW FILE [WIDTH HEIGHT]   (on the window's display) waits
#       until the run has ended, then selects the report area's text, copies
#       it and saves it in FILE; fails when no report appears within 60 s.
#       WIDTH and HEIGHT are the window's size in device pixels (1128 x 556).
#       With copy_report_presses=0 it never presses the button itself (the
#       run comes from Take presets).
#   send_offsets WINDOW HOST PASSWORD COMMAND_LOG [WIDTH HEIGHT]   (on the
#       window's display, after a completed run) types HOST and PASSWORD into
#       the console panel, presses Send offsets, answers Yes and waits until
#       the console's COMMAND_LOG (scripts' fake_console) ends with one Exit
#       more; fails after 60 s.
#   take_back WINDOW HOST PASSWORD COMMAND_LOG [WIDTH HEIGHT]   the same with
#       Take back: HOST is typed, yet the take back goes to the console of
#       the send, whose COMMAND_LOG is waited for.
#   take_presets WINDOW HOST PASSWORD REFERENCE CORRECTED COMMAND_LOG [WIDTH HEIGHT]
#       types HOST, PASSWORD and the two presets into the console panel,
#       presses Take presets and waits until the console's COMMAND_LOG ends
#       with one Exit more; fails after 60 s.
#
# Needs xdotool and xclip (on the display).

# A window found too early may still be replaced (Wine creates and destroys
# windows while a program starts), so only one that stays counts.
find_window() {
    local previous='' current tries
    for tries in $(seq 120); do
        current=$(xdotool search --onlyvisible --name "MA2 Fixture Brantel by Telvanor" 2>/dev/null | tail -n 1)
        if [ -n "$current" ] && [ "$current" = "$previous" ] && xdotool getwindowgeometry "$current" >/dev/null 2>&1; then
            echo "$current"
            return 0
        fi
        previous=$current
        sleep 1
    done
    echo "the window did not appear" >&2
    return 1
}

copy_report() {
    local window=$1 file=$2 width=${3:-1128} height=${4:-556} tries
    for tries in $(seq 120); do
        # A window that was not ready yet may have missed the button's click:
        # with no report after 10 s, press the button again. Should the first
        # run still be going, this click waits for it and then finds the
        # button disabled (completed) or runs the same files again (failed).
        if [ $((tries % 20)) -eq 0 ] && [ "${copy_report_presses:-1}" != 0 ]; then
            xdotool mousemove --window "$window" $((width * 295 / 1128)) $((height * 50 / 556)) click 1
        fi
        # A click into the report area, select all, copy: what a user would do.
        xdotool mousemove --window "$window" $((width * 295 / 1128)) $((height * 300 / 556)) click 1 \
            key --window "$window" ctrl+a ctrl+c 2>/dev/null
        sleep 0.5
        xclip -o -selection clipboard >"$file" 2>/dev/null || true
        # The run clears the report and fills it once it has ended: any text
        # there is the whole report (a fresh display starts with an empty
        # clipboard).
        if grep -q '[^[:space:]]' "$file"; then
            # A click ends the selection, the wheel brings the report's end
            # back into view, where the run left it.
            xdotool mousemove --window "$window" $((width * 295 / 1128)) $((height * 300 / 556)) click 1 click --repeat 40 5
            return 0
        fi
    done
    echo "no report appeared within 60 s" >&2
    return 1
}

# Waits until the console's LOG holds more than EXITS lines "Exit" and ends
# with one; fails after 60 s, saying what it heard.
heard_exit() {
    local log=$1 exits=$2 tries
    for tries in $(seq 120); do
        if [ "$(tail -n 1 "$log" 2>/dev/null)" = "Exit" ] && [ "$(grep -c -x Exit "$log")" -gt "$exits" ]; then
            return 0
        fi
        sleep 0.5
    done
    import -window root "${log%.*}-display.png" || true
    echo "the console did not hear its lines and Exit within 60 s (the display: ${log%.*}-display.png); it heard:" >&2
    cat "$log" >&2
    return 1
}

# The lines "Exit" in LOG so far; 0 before the console heard anything.
exits_in() {
    local count=0
    [ ! -f "$1" ] || count=$(grep -c -x Exit "$1") || true
    echo "${count:-0}"
}

# Without a window manager X focuses the window under the pointer: keys
# typed through XTEST go there, and the window's own focus moves on with Tab
# (host, user, password, reference and corrected preset, Take presets, Send
# offsets), whatever the fonts make of the panel's layout. Types HOST and
# PASSWORD, leaving the focus in the password field.
type_session() {
    local window=$1 host=$2 password=$3 width=$4 height=$5
    # The host field, in the window's own units.
    xdotool mousemove --window "$window" $((width * 715 / 1128)) $((height * 343 / 556)) click 1
    xdotool key ctrl+a
    xdotool type --delay 30 "$host"
    xdotool key Tab Tab ctrl+a
    xdotool type --delay 30 "$password"
}

# Waits for the question box titled TITLE and answers Yes (its default is
# No: Alt+Y answers Yes); fails after 60 s, leaving a picture of the display
# beside LOG.
answer_yes() {
    local title=$1 log=$2 tries box=''
    for tries in $(seq 120); do
        box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | tail -n 1) || true
        [ -n "$box" ] && break
        sleep 0.5
    done
    if [ -z "$box" ]; then
        import -window root "${log%.*}-display.png" || true
        echo "no question came within 60 s after $title; the display: ${log%.*}-display.png" >&2
        return 1
    fi
    sleep 0.5
    xdotool mousemove --window "$box" 20 20 key alt+y
}

send_offsets() {
    local window=$1 host=$2 password=$3 log=$4 width=${5:-1128} height=${6:-556} exits
    exits=$(exits_in "$log")
    type_session "$window" "$host" "$password" "$width" "$height"
    xdotool key Tab Tab Tab Tab space
    answer_yes 'Send offsets' "$log"
    heard_exit "$log" "$exits"
}

# Take back, after a send, as a user would: Tab from the password field past
# the presets, Take presets and Send offsets, then Yes to its question. With
# take_back_host set, HOST names another console than the send's: Send
# offsets is then disabled, and Tab passes it by.
take_back() {
    local window=$1 host=$2 password=$3 log=$4 width=${5:-1128} height=${6:-556} exits tabs=(Tab Tab Tab Tab Tab)
    [ -z "${take_back_host:-}" ] || tabs=(Tab Tab Tab Tab)
    exits=$(exits_in "$log")
    type_session "$window" "$host" "$password" "$width" "$height"
    xdotool key "${tabs[@]}" space
    answer_yes 'Take back' "$log"
    heard_exit "$log" "$exits"
}

take_presets() {
    local window=$1 host=$2 password=$3 reference=$4 corrected=$5 log=$6 width=${7:-1128} height=${8:-556} exits
    exits=$(exits_in "$log")
    type_session "$window" "$host" "$password" "$width" "$height"
    xdotool key Tab ctrl+a
    xdotool type --delay 30 "$reference"
    xdotool key Tab ctrl+a
    xdotool type --delay 30 "$corrected"
    xdotool key Tab space
    heard_exit "$log" "$exits"
}
