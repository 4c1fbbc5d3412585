#!/usr/bin/env bash
# Maps STICK as drive D:, starts brantel.exe in FOLDER (D:\show unless given)
# under Wine on a
# virtual display, presses its button as a user would, waits for the run to
# end and keeps a screenshot of the window and the report's text (copied out
# of the window, scripts/window-reading.sh); then closes the window. Prints the
# window's size and place in device pixels as "window: WIDTHxHEIGHT at X,Y".
# With console_port and console_log set (scripts/fake-console.sh), it then
# sends the offsets from the console panel to that fake console (with
# take_back_after_send=1, then takes them back, the console's state after
# the send kept as $console_state.sent, with take_back_host typed into Host
# first when it is set), as a user
# would, before the screenshot. With take_presets_numbers="2.1,2.2" as
# well (or ranges: "2.1 Thru 2.3,2.11 Thru 2.13"), the run comes from Take
# presets with those presets instead of the button.
# The virtual display is 2400 x 2000 unless click_display names another
# size (1366x768, say).
# When the window does not appear, the message gives what Wine said (its
# errors are logged for this run) and a screenshot of the whole display,
# kept beside SCREENSHOT as ...-display.png.
# Usage: scripts/windows/click-exe.sh STICK SCREENSHOT REPORT [FOLDER]   (WINEPREFIX booted)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
stick=$(realpath "$1")
screenshot=$(realpath -m "$2")
report=$(realpath -m "$3")
folder=${4:-'D:\show'}
reading=$here/../window-reading.sh
wine64=$here/wine64
. "$here/../virtual-display.sh"
# Wine's desktop process keeps the screen of the display it started on, and
# clips every window to it: a fresh one starts on this virtual display.
stop_wine() { /usr/lib/wine/wineserver -k 2>/dev/null || true; /usr/lib/wine/wineserver -w; }
status=0
wine_log=$(mktemp "${TMPDIR:-/tmp}/brantel-wine.XXXXXX")
trap 'stop_wine; rm -f "$WINEPREFIX/dosdevices/d:" "$wine_log"' EXIT
stop_wine
ln -sfn "$stick" "$WINEPREFIX/dosdevices/d:"
display_shot=${screenshot%.png}-display.png
rm -f "$display_shot"
export screenshot report reading folder wine_log display_shot wine64
# The freetype font engine: Wine's GDI metrics would draw the text too tall.
on_virtual_display "-screen 0 ${click_display:-2400x2000}x24" bash -c '
    . "$reading"
    # Wine itself, its desktop and the program inherit this output: their
    # errors are what tells why a window never came.
    WINEDEBUG=err+all,fixme-all "$wine64" start /d "$folder" "$folder\\brantel.exe" \
        -platform windows:fontengine=freetype >>"$wine_log" 2>&1
    if ! window=$(find_window); then
        import -window root "$display_shot" || echo "(no screenshot of the display either)" >&2
        exit 3
    fi
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "window: ${WIDTH}x${HEIGHT} at ${X},${Y}"
    if [ -n "${take_presets_numbers:-}" ]; then
        IFS=, read -r take_reference take_corrected <<<"$take_presets_numbers"
        take_presets "$window" "127.0.0.1:$console_port" admin "$take_reference" "$take_corrected" "$console_log" \
            "$WIDTH" "$HEIGHT" || exit 1
        copy_report_presses=0
    else
        # The button, a third of the way into the window at any scale.
        xdotool mousemove --window "$window" $((WIDTH * 295 / 1128)) $((HEIGHT * 50 / 556)) click 1
    fi
    sleep 1
    copy_report "$window" "$report" "$WIDTH" "$HEIGHT" || exit 1
    if [ -n "${console_log:-}" ]; then
        send_offsets "$window" "127.0.0.1:$console_port" admin "$console_log" "$WIDTH" "$HEIGHT" || exit 1
        if [ -n "${take_back_after_send:-}" ]; then
            cp "$console_state" "$console_state.sent"
            take_back "$window" "${take_back_host:-127.0.0.1:$console_port}" admin "$console_log" "$WIDTH" "$HEIGHT" || exit 1
        fi
    fi
    sleep 1
    import -window "$window" "$screenshot"
    xdotool windowclose "$window" 2>/dev/null || true
    sleep 1
' 2> >(grep -v "X connection to" >&2) || status=$?
if [ "${status:-0}" -ne 0 ]; then
    {
        echo "FAILED: clicking brantel.exe in $folder (exit status $status)"
        if [ "$status" -eq 3 ]; then
            echo "The window did not appear within 2 minutes; the whole display: $display_shot"
            echo "What Wine said while the program started:"
            if [ -s "$wine_log" ]; then sed 's/^/  /' "$wine_log"; else echo "  (nothing)"; fi
            echo "Wine's processes then:"
            ps -eo pid,etime,args | grep -E '[w]ine|[b]rantel' | sed 's/^/  /' || echo "  (none)"
        fi
    } >&2
    exit "$status"
fi
