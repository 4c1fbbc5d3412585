#!/usr/bin/env bash
# The Windows program at 100, 125, 150 and 200 % display scaling (96, 120,
# 144 and 192 dpi, the registry value HKCU\Control Panel\Desktop\LogPixels),
# each under Wine on a virtual display:
#   - tst_display_scaling.exe on the windows platform: the window's scale,
#     its size in device pixels, every separator of a report on one line;
#   - the bundle's brantel.exe clicked on a stick beside the demo exports: the
#     window must cover 1128 x 556 times the scale (within 3 pixels) and the
#     button must read as after a completed run; then its console panel sends
#     the offsets to a fake console on loopback (the Linux build's
#     build/app/link/tests/fake_console), which must hear the macro's lines.
#     The screenshots stay in BUILD/brantel-windows-DPIdpi.png.
# Then larger text on a display at 100 %: fonts at 144 dpi with Qt's
# scaling off, the test and the bundle's brantel.exe clicked again (the
# screenshot BUILD/brantel-windows-text150.png). Last, a 1366 x 768 laptop at
# 125 %, where the designed window does not fit: the window tests, in Wine's
# own desktop (Wine drawing the frames), that it opens within the screen,
# frame and title bar included, with every control in reach, and
# brantel.exe clicked there (BUILD/brantel-windows-laptop-125.png).
# Usage: scripts/windows/display-scaling.sh BUILD   (WINEPREFIX booted)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
. scripts/window-reading.sh
. scripts/virtual-display.sh
. scripts/steps.sh
. scripts/fake-console.sh
version=$(sed -n 's/^project(brantel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
bundle=$PWD/$build/packages/brantel-$version-windows-x64.zip
work=$(mktemp -d)
set_dpi() {
    quietly "setting LogPixels to $1 in Wine's registry" \
        /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
}
trap 'stop_fake_console; set_dpi 96; rm -rf "$work"' EXIT
# A stick with the demo exports and the bundle beside them, as STICK.
make_stick() {
    stick=$work/stick-$1
    mkdir -p "$stick/show" "$stick/gma2/macros"
    cp examples/show/wyg.xml examples/show/corrected.xml "$stick/show/"
    unzip -q "$bundle" -d "$stick/show"
}

for dpi in 96 120 144 192; do
    scale=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
    set_dpi "$dpi"
    echo "-- $dpi dpi (scale $scale)"
    # The test's window on Windows' own platform, not the offscreen one, with
    # Wine's desktop started afresh on its virtual display.
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w
    (unset QT_QPA_PLATFORM && BRANTEL_DISPLAY_SCALE=$scale on_virtual_display "-screen 0 2400x1400x24" \
        scripts/windows/wine-run.sh "$build/app/window/tests/tst_display_scaling.exe" -platform windows:fontengine=freetype) \
        >"$work/test-$dpi.log" 2>&1 || { cat "$work/test-$dpi.log" >&2; exit 1; }
    grep -E '^Totals' "$work/test-$dpi.log" | tr -d '\r'

    make_stick "$dpi"
    screenshot=$PWD/$build/brantel-windows-${dpi}dpi.png
    start_fake_console build/app/link/tests/fake_console "$PWD/$build" "Fixture 103"
    size=$(scripts/windows/click-exe.sh "$stick" "$screenshot" "$work/report-$dpi.txt" | sed -n 's/^window: \([0-9x]*\).*/\1/p')
    stop_fake_console
    heard_the_macro "$stick/gma2/macros/Brantel.xml" "Fixture 103"
    echo "brantel.exe's console panel sent the macro's $(grep -c '^Assign ' "$console_log") lines for the fixtures the fake console has, then Exit"
    button=$(button_text "$screenshot" "$scale")
    echo "brantel.exe: window $size device pixels; button \"$button\"; screenshot $screenshot"
    awk -v size="$size" -v s="$scale" 'BEGIN {
        split(size, wh, "x"); w = wh[1] - 1128 * s; h = wh[2] - 556 * s
        exit !(w <= 3 && w >= -3 && h <= 3 && h >= -3) }' \
        || { echo "at $dpi dpi the window should cover $(awk -v s="$scale" 'BEGIN { print 1128*s "x" 556*s }')" >&2; exit 1; }
    [ "$button" = "Processing Completed. You can close the app" ] \
        || { echo "at $dpi dpi the button does not read as after a completed run" >&2; exit 1; }
done

echo "-- larger text: fonts at 144 dpi, the display at 100 %"
unset console_log console_port console_state # a click alone, no send
set_dpi 144
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w
(unset QT_QPA_PLATFORM && QT_ENABLE_HIGHDPI_SCALING=0 BRANTEL_DISPLAY_SCALE=1 on_virtual_display "-screen 0 2400x1400x24" \
    scripts/windows/wine-run.sh "$build/app/window/tests/tst_display_scaling.exe" -platform windows:fontengine=freetype) \
    >"$work/test-text.log" 2>&1 || { cat "$work/test-text.log" >&2; exit 1; }
grep -E '^Totals' "$work/test-text.log" | tr -d '\r'
make_stick text
screenshot=$PWD/$build/brantel-windows-text150.png
# Wine hands QT_ variables to a program only as WINEQT_.
size=$(WINEQT_ENABLE_HIGHDPI_SCALING=0 scripts/windows/click-exe.sh "$stick" "$screenshot" "$work/report-text.txt" \
    | sed -n 's/^window: \([0-9x]*\).*/\1/p')
button=$(button_text "$screenshot")
echo "brantel.exe with larger text: window $size device pixels; button \"$button\"; screenshot $screenshot"
[ "$size" = 1128x556 ] || { echo "with larger text the window should still cover 1128x556" >&2; exit 1; }
[ "$button" = "Processing Completed. You can close the app" ] \
    || { echo "with larger text the button does not read as after a completed run" >&2; exit 1; }

echo "-- a 1366 x 768 laptop at 125 %"
set_dpi 120
# The window test in Wine's own desktop, where Wine is the window manager
# and draws each window's frame and title bar as Windows does: the frame,
# title bar included, must lie within the screen.
wine_desktop() {
    if [ "$1" = on ]; then
        quietly "turning Wine's desktop on" /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Explorer' /v Desktop \
            /t REG_SZ /d Default /f
        quietly "sizing Wine's desktop" /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Explorer\Desktops' \
            /v Default /t REG_SZ /d 1366x768 /f
    else
        quietly "turning Wine's desktop off" /usr/lib/wine/wine64 reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f
    fi
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    /usr/lib/wine/wineserver -w
}
wine_desktop on
(unset QT_QPA_PLATFORM && BRANTEL_DISPLAY_SCALE=1.25 on_virtual_display "-screen 0 1366x768x24" \
    scripts/windows/wine-run.sh "$build/app/window/tests/tst_display_scaling.exe" window_fits_the_screen \
    fields_never_crowd_their_labels report_lines_as_designed -platform windows:fontengine=freetype) \
    >"$work/test-laptop.log" 2>&1 || { cat "$work/test-laptop.log" >&2; exit 1; }
grep -E '^Totals' "$work/test-laptop.log" | tr -d '\r'
wine_desktop off
make_stick laptop
screenshot=$PWD/$build/brantel-windows-laptop-125.png
geometry=$(click_display=1366x768 scripts/windows/click-exe.sh "$stick" "$screenshot" "$work/report-laptop.txt" \
    | sed -n 's/^window: \([0-9x]*\) at \([0-9-]*\),\([0-9-]*\).*/\1 \2 \3/p')
button=$(button_text "$screenshot" 1.25)
echo "brantel.exe on a 1366 x 768 laptop at 125 %: window $geometry (size, x, y in device pixels); button \"$button\"; screenshot $screenshot"
read -r size x y <<<"$geometry"
awk -v size="$size" -v x="$x" -v y="$y" 'BEGIN { split(size, wh, "x"); exit !(x >= 0 && y >= 0 && x + wh[1] <= 1366 && y + wh[2] <= 768) }' \
    || { echo "on a 1366 x 768 screen at 125 % the window lies beyond the screen" >&2; exit 1; }
[ "$button" = "Processing Completed. You can close the app" ] \
    || { echo "on a 1366 x 768 screen at 125 % the button does not read as after a completed run" >&2; exit 1; }
