#!/usr/bin/env bash
# The window tests on Windows' own platform under Wine, each on a virtual
# display of its own and in Wine's own desktop of that size, where Wine is
# the window manager and draws each window's frame and title bar as Windows
# does (without one, Wine waits for an X window manager at every window it
# shows): at 100, 125, 150 and 200 % display scaling (96, 120,
# 144 and 192 dpi, the registry value HKCU\Control Panel\Desktop\LogPixels)
# the window's scale, its size in device pixels and every separator of a
# report on one line; larger text on a display at 100 % (fonts at 144 dpi,
# Qt's scaling off); and a 1366 x 768 laptop at 125 %, where the designed
# window does not fit: the window opens within the screen, frame and title
# bar included, with every control in reach. Last, the console panel's cases (sends, take back, Take
# presets, the close question and the take back after a restart) on Windows'
# platform too, their question boxes Windows' own.
# Usage: scripts/windows/display-scaling.sh BUILD   (WINEPREFIX booted)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
. scripts/virtual-display.sh
test_program=$build/app/window/tests/tst_display_scaling.exe
panel_program=$build/app/window/tests/tst_console_panel.exe
. scripts/windows/wine-steps.sh
work=$(mktemp -d)
# configure DPI DESKTOP [APP_MODE]: the registry for the runs that follow:
# LogPixels DPI, Wine's own desktop of DESKTOP (WIDTHxHEIGHT) or none (off),
# and Windows' app mode, light (the default) or dark (AppsUseLightTheme 0);
# one import, with Wine down before and after it (wine-steps.sh says why).
configure() {
    local dpi=$1 desktop=$2 light=1 file=$work/registry-$1-$2-${3:-light}.reg
    [ "${3:-light}" = dark ] && light=0
    {
        printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n\n' "$dpi"
        printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize]\n'
        printf '"AppsUseLightTheme"=dword:%08x\n\n' "$light"
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n'
        if [ "$desktop" = off ]; then
            printf '"Desktop"=-\n'
        else
            printf '"Desktop"="Default"\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="%s"\n' \
                "$desktop"
        fi
    } >"$file"
    wine_registry "setting LogPixels to $dpi and Wine's desktop to $desktop in Wine's registry" "$file"
}
trap 'configure 96 off || true; rm -rf "$work"' EXIT
# NAME SCREEN SCALE [TEST FUNCTIONS...]: the test at the scale the display
# then has, its Totals line printed; Qt's variables as the caller set them;
# `program` another test program than tst_display_scaling.exe. Wine's
# desktop process keeps the screen of the display it started on: each run
# starts Wine afresh on its own virtual display.
run_test() {
    local name=$1 screen=$2 scale=$3
    shift 3
    wine_down
    (unset QT_QPA_PLATFORM && BRANTEL_DISPLAY_SCALE=$scale on_virtual_display "-screen 0 ${screen}x24" \
        scripts/windows/wine-run.sh "${program:-$test_program}" "$@" -platform windows:fontengine=freetype) \
        >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; echo "FAILED: the window test, $name" >&2; exit 1; }
    echo "$name: $(grep -E '^Totals' "$work/$name.log" | tr -d '\r')"
    grep -E "the picture's font" "$work/$name.log" | tr -d '\r' | sed 's/^QINFO *: */  /' || true
}

for dpi in 96 120 144 192; do
    configure "$dpi" 2400x1400
    run_test "$dpi dpi" 2400x1400 "$(awk -v d="$dpi" 'BEGIN { print d / 96 }')"
done

configure 144 2400x1400
# Wine hands QT_ variables to a program only as WINEQT_ (wine-run.sh).
QT_ENABLE_HIGHDPI_SCALING=0 run_test "larger text: fonts at 144 dpi, the display at 100 %" 2400x1400 1

configure 120 1366x768
run_test "a 1366 x 768 laptop at 125 %" 1366x768 1.25 window_fits_the_screen \
    fields_never_crowd_their_labels report_lines_as_designed

# Windows' dark app mode: a window the user set to nothing follows it.
configure 96 2400x1400 dark
BRANTEL_SYSTEM_DARK=1 run_test "Windows' dark app mode" 2400x1400 1 follows_the_system

configure 96 2400x1400
program=$panel_program run_test "the console panel on Windows' platform" 2400x1400 1
