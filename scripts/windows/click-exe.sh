#!/usr/bin/env bash
# Maps STICK as drive D:, starts brantel.exe in FOLDER (D:\show unless given)
# under Wine on a
# virtual display, presses its button as a user would, waits for the run to
# end and keeps a screenshot of the window and the report's text (copied out
# of the window, scripts/window-reading.sh); then closes the window. Prints the
# window's size and place in device pixels as "window: WIDTHxHEIGHT at X,Y".
# Usage: scripts/windows/click-exe.sh STICK SCREENSHOT REPORT [FOLDER]   (WINEPREFIX booted)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
stick=$(realpath "$1")
screenshot=$(realpath -m "$2")
report=$(realpath -m "$3")
folder=${4:-'D:\show'}
reading=$here/../window-reading.sh
. "$here/../virtual-display.sh"
# Wine's desktop process keeps the screen of the display it started on, and
# clips every window to it: a fresh one starts on this virtual display.
stop_wine() { /usr/lib/wine/wineserver -k 2>/dev/null || true; /usr/lib/wine/wineserver -w; }
trap 'stop_wine; rm -f "$WINEPREFIX/dosdevices/d:"' EXIT
stop_wine
ln -sfn "$stick" "$WINEPREFIX/dosdevices/d:"
export screenshot report reading folder
# The freetype font engine: Wine's GDI metrics would draw the text too tall.
on_virtual_display "-screen 0 2400x2000x24" bash -c '
    . "$reading"
    /usr/lib/wine/wine64 start /d "$folder" "$folder\\brantel.exe" -platform windows:fontengine=freetype
    window=$(find_window) || exit 1
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "window: ${WIDTH}x${HEIGHT} at ${X},${Y}"
    # The button, a third of the way into the window at any scale.
    xdotool mousemove --window "$window" $((WIDTH * 295 / 1128)) $((HEIGHT * 50 / 556)) click 1
    sleep 1
    copy_report "$window" "$report" "$WIDTH" "$HEIGHT" || exit 1
    sleep 1
    import -window "$window" "$screenshot"
    xdotool windowclose "$window" 2>/dev/null || true
    sleep 1
' 2> >(grep -v "X connection to" >&2)
