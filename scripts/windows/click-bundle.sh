#!/usr/bin/env bash
# Unpacks the Windows stick bundle onto a stick mapped as D: beside the demo
# exports, starts brantel.exe in D:\show under Wine on a virtual display and
# presses its button as a user would. The macro must appear in D:\gma2\macros
# and equal, byte for byte, the one the Linux program writes for the same
# exports, and so must the reset macro beside it. Then the same as grandMA2
# onPC has it: the bundle in C:\ProgramData\MA Lighting
# Technologies\grandma\gma2_V_3.9.60\importexport beside the exports, where
# both macros must land in that version folder's macros. Keeps screenshots:
# BUILD/brantel-windows.png and BUILD/brantel-windows-onpc.png.
# The first click also sends the offsets from the window's console panel to
# a fake console on loopback (FAKE_CONSOLE, the Linux build's), one fixture
# missing there: it must hear exactly the macro's lines, then Exit.
# Usage: scripts/windows/click-bundle.sh BUILD LINUX_PROGRAM FAKE_CONSOLE   (WINEPREFIX booted)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
linux_program=$2
fake_console=$3
. scripts/fake-console.sh
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
version=$(sed -n 's/^project(brantel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
bundle=$PWD/$build/packages/brantel-$version-windows-x64.zip
work=$(mktemp -d)
trap 'stop_fake_console; rm -rf "$work"' EXIT

# The same exports on two sticks: one for Windows, one for Linux.
for stick in windows linux; do
    mkdir -p "$work/$stick/show" "$work/$stick/gma2/macros"
    cp examples/show/wyg.xml examples/show/corrected.xml "$work/$stick/show/"
done
unzip -q "$bundle" -d "$work/windows/show"
cp app/window/dialog.ui "$work/linux/show/"
scripts/click-once.sh "$linux_program" "$work/linux/show" "$work/linux.png"

screenshot=$PWD/$build/brantel-windows.png
macro=$work/windows/gma2/macros/Brantel.xml
start_fake_console "$fake_console" "$PWD/$build" "Fixture 103"
scripts/windows/click-exe.sh "$work/windows" "$screenshot" "$work/report.txt"
stop_fake_console
[ -f "$macro" ] || { echo "brantel.exe wrote no macro to D:\\gma2\\macros; see $screenshot" >&2; exit 1; }
heard_the_macro "$macro"
echo "brantel.exe sent its $(($(wc -l <"$console_log") - 1)) macro lines to a fake console at 127.0.0.1:$console_port, then Exit"
unset console_log console_port
# Both macros of a run in FOLDER must equal the Linux build's; $2 names the place.
same_as_linux() {
    local folder=$1 place=$2 file
    for file in Brantel.xml Brantel_reset.xml; do
        [ -f "$folder/$file" ] || { echo "brantel.exe wrote no $file to $place" >&2; exit 1; }
        cmp "$folder/$file" "$work/linux/gma2/macros/$file" \
            || { echo "the Windows $file in $place differs from the Linux one" >&2; exit 1; }
    done
}
same_as_linux "$work/windows/gma2/macros" 'D:\gma2\macros'
echo "Clicked brantel.exe in D:\\show: D:\\gma2\\macros\\Brantel.xml, $(wc -c <"$macro") bytes, and Brantel_reset.xml, equal to the Linux build's"
echo "Screenshot: $screenshot"

version_folder="$WINEPREFIX/drive_c/ProgramData/MA Lighting Technologies/grandma/gma2_V_3.9.60"
mkdir -p "$version_folder/importexport" "$version_folder/shows"
cp examples/show/wyg.xml examples/show/corrected.xml "$version_folder/importexport/"
unzip -q "$bundle" -d "$version_folder/importexport"
screenshot=$PWD/$build/brantel-windows-onpc.png
scripts/windows/click-exe.sh "$work/windows" "$screenshot" "$work/report-onpc.txt" \
    'C:\ProgramData\MA Lighting Technologies\grandma\gma2_V_3.9.60\importexport'
grep -F 'Macro directory: C:\ProgramData\MA Lighting Technologies\grandma\gma2_V_3.9.60\macros' "$work/report-onpc.txt" \
    || { echo "the onPC run names another macro folder:" >&2; cat "$work/report-onpc.txt" >&2; exit 1; }
same_as_linux "$version_folder/macros" 'the onPC version folder'
echo "Clicked brantel.exe in onPC's importexport: both macros in its version folder's macros, equal to the Linux build's"
echo "Screenshot: $screenshot"
