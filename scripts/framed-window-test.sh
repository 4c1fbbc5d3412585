#!/usr/bin/env bash
# The real program under a window manager that frames its windows (openbox,
# on a virtual display of SIZE, Qt scaled by SCALE): its frame, title bar
# included, must lie on the screen, so that the window can be moved,
# minimised and closed with the mouse. The frame is read from the window
# manager itself: the client's place on the screen (xwininfo) widened by
# the _NET_FRAME_EXTENTS openbox sets. Optionally keeps a screenshot.
# Usage: scripts/framed-window-test.sh PROGRAM SIZE SCALE [SCREENSHOT]
set -euo pipefail
program=$(realpath "$1")
size=$2
scale=$3
screenshot=${4:+$(realpath -m "$4")}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/virtual-display.sh"
reading=$here/window-reading.sh

# The program starts in a show folder of its own, with settings of its own,
# never the user's.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/brantel-framed.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/show" "$scratch/gma2/macros" "$scratch/settings"
cp "$here/../examples/show/wyg.xml" "$here/../examples/show/corrected.xml" "$here/../app/window/dialog.ui" \
    "$scratch/show/"
export program size scale screenshot scratch reading

on_virtual_display "-screen 0 ${size}x24 -dpi 96" bash -c '
    set -u
    . "$reading"
    log=$scratch/program.log
    openbox >"$scratch/openbox.log" 2>&1 & wm=$!
    for tries in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null && break
        sleep 0.1
    done
    (cd "$scratch/show" && XDG_CONFIG_HOME=$scratch/settings QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
        exec "$program") >"$log" 2>&1 & pid=$!
    window=$(find_window) || { kill "$pid" "$wm"; cat "$log"; exit 1; }
    read -r screen_width screen_height <<<"${size/x/ }"
    # The window manager may place the window more than once: the frame
    # must stand on the screen at three looks in a row, within a minute.
    good=0 frame=""
    for tries in $(seq 120); do
        info=$(xwininfo -id "$window")
        x=$(sed -n "s/.*Absolute upper-left X: *//p" <<<"$info")
        y=$(sed -n "s/.*Absolute upper-left Y: *//p" <<<"$info")
        width=$(sed -n "s/^ *Width: *//p" <<<"$info")
        height=$(sed -n "s/^ *Height: *//p" <<<"$info")
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n "s/.* = //p" | tr -d ,)
        if [ -n "$extents" ]; then
            read -r left right top bottom <<<"$extents"
            frame="$((x - left)),$((y - top)) $((width + left + right)) x $((height + top + bottom)) (title bar $top high)"
            if [ "$top" -gt 0 ] && [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] \
                && [ $((x + width + right)) -le "$screen_width" ] && [ $((y + height + bottom)) -le "$screen_height" ]; then
                good=$((good + 1))
                [ "$good" -ge 3 ] && break
            else
                good=0
            fi
        fi
        sleep 0.5
    done
    [ -n "$screenshot" ] && import -window root "$screenshot"
    kill "$pid" "$wm" 2>/dev/null || true
    if [ "$good" -lt 3 ]; then
        echo "FAILED: on a $size screen at $scale, the frame ${frame:-was never set by the window manager} does not lie on the screen" >&2
        cat "$log" >&2
        exit 1
    fi
    echo "on a $size screen at $scale: frame at $frame"
'
