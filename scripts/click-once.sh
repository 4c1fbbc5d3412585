#!/usr/bin/env bash
# Starts the tool on a virtual display in FOLDER, presses its button once as a
# user would, saves a screenshot of the window and closes it again. With
# REPORT, it waits for the run to end and also saves the report's text there,
# copied out of the window (scripts/window-reading.sh). With console_port and
# console_log set (scripts/fake-console.sh), it then sends the offsets from
# the console panel to that fake console before the screenshot (with
# take_back_after_send=1, then takes them back, the console's state after
# the send kept as $console_state.sent, with take_back_host typed into Host
# first when it is set); with
# take_presets_numbers="2.1,2.2" as well (or ranges: "2.1 Thru 2.3,2.11
# Thru 2.13"), the run comes from Take presets with those presets instead of
# the button.
# The screenshot is the window's 1128 x 556 at the display's top left, or
# screenshot_crop (an ImageMagick geometry) where the window is scaled.
# With appearance=dark (or light), the tool starts in that appearance, as
# its switch at the status bar would have kept it.
# Usage: scripts/click-once.sh PROGRAM FOLDER SCREENSHOT [REPORT]
set -euo pipefail
program=$(realpath "$1")
screenshot=$(realpath -m "$3")
report=${4:+$(realpath -m "$4")}
# A Take's run comes once onPC's files are whole: its report is waited for.
temporary_report=''
if [ -n "${take_presets_numbers:-}" ] && [ -z "$report" ]; then
    report=$(mktemp "${TMPDIR:-/tmp}/brantel-report.XXXXXX")
    temporary_report=$report
fi
here=$(dirname "$0")
reading=$(realpath "$here/window-reading.sh")
. "$here/virtual-display.sh"
export program screenshot report reading
# The window must reach the virtual display, whatever the caller's settings;
# the display is at 100 % (96 dpi), as the screenshots show the window.
unset QT_QPA_PLATFORM
# The tool remembers the console panel's fields: each click starts with
# settings of its own, never the user's, and types what it needs.
settings=$(mktemp -d "${TMPDIR:-/tmp}/brantel-settings.XXXXXX")
export XDG_CONFIG_HOME=$settings
if [ -n "${appearance:-}" ]; then
    mkdir -p "$settings/Telvanor"
    printf '[window]\nappearance=%s\n' "$appearance" >"$settings/Telvanor/Brantel.conf"
fi
cd "$2"
# The program's and the tools' chatter (Qt's notes on the runtime folder, the
# kill of a program that has ended) is kept in a log, shown when a step fails.
log=$(mktemp "${TMPDIR:-/tmp}/brantel-click.XXXXXX")
trap 'rm -f "$log" $temporary_report; rm -rf "$settings"' EXIT
status=0
on_virtual_display "-screen 0 1366x768x24 -dpi 96" bash -c '
    . "$reading"
    "$program" & pid=$!
    window=$(find_window) || { kill "$pid"; exit 1; }
    if [ -n "${take_presets_numbers:-}" ]; then
        IFS=, read -r take_reference take_corrected <<<"$take_presets_numbers"
        take_presets "$window" "127.0.0.1:$console_port" admin "$take_reference" "$take_corrected" "$console_log" \
            || { kill "$pid"; exit 1; }
        copy_report_presses=0
    else
        xdotool mousemove --window "$window" 290 50 click 1
    fi
    sleep 1
    if [ -n "$report" ]; then
        copy_report "$window" "$report" || { kill "$pid"; exit 1; }
        sleep 0.5
    fi
    if [ -n "${console_log:-}" ]; then
        send_offsets "$window" "127.0.0.1:$console_port" admin "$console_log" || { kill "$pid"; exit 1; }
        sleep 0.5
        if [ -n "${take_back_after_send:-}" ]; then
            cp "$console_state" "$console_state.sent"
            take_back "$window" "${take_back_host:-127.0.0.1:$console_port}" admin "$console_log" || { kill "$pid"; exit 1; }
            sleep 0.5
        fi
    fi
    import -window root -crop "${screenshot_crop:-1128x556+0+0}" +repage "$screenshot"
    kill "$pid"
' 2>"$log" || status=$?
if [ "$status" -ne 0 ]; then
    {
        echo "FAILED: clicking $program in $PWD (exit status $status); what it said:"
        cat "$log"
    } >&2
    exit "$status"
fi
