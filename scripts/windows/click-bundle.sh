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
# Last, the presets taken from onPC: brantel.exe, started on a stick without
# exports, takes presets 2.1 and 2.2 from a fake console that writes them
# into onPC's C:\ProgramData\...\gma2_V_3.9.60\importexport (each in two
# pieces, the second after its prompt), runs them, writes both macros into
# that version's macros, equal to the Linux build's, and sends them.
# Screenshot: BUILD/brantel-windows-take.png.
# Then several presets at once: brantel.exe takes two ranges of three
# presets from the fake onPC (examples/presets: fixture 104 hangs out of
# level), each Export line naming its range; the run fits one offset per
# fixture and names fixture 104, and both macros equal the Linux build's
# for the same exports. Exports of three presets and of one are refused,
# on Windows and on Linux alike. Screenshot: BUILD/brantel-windows-ranges.png.
# Last, a send onto offsets a fake console already holds, then Take back,
# from the Linux program and from brantel.exe: the console's offsets after
# each, and Brantel_restore.xml equal byte for byte. Before the take back,
# Host names a second fake console: the take back goes to the console of the
# send, and the second hears nothing. Screenshot:
# BUILD/brantel-windows-held.png.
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
trap 'stop_fake_console; stop_other_console; rm -rf "$work"' EXIT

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
heard_the_macro "$macro" "Fixture 103"
echo "brantel.exe sent its macro's lines for the fixtures the fake console at 127.0.0.1:$console_port has, between reading and checking them, then Exit"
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

# Presets taken from onPC by brantel.exe itself: no exports beside it.
rm -rf "$version_folder/macros" "$version_folder/importexport"
mkdir -p "$version_folder/importexport" "$work/take/show"
unzip -q "$bundle" -d "$work/take/show"
FAKE_CONSOLE_EXPORT_FOLDER=$version_folder/importexport FAKE_CONSOLE_EXPORT_REST_MS=1500 \
    start_fake_console "$fake_console" "$PWD/$build" "Fixture 103" \
    "2.1=$PWD/examples/show/wyg.xml" "2.2=$PWD/examples/show/corrected.xml"
screenshot=$PWD/$build/brantel-windows-take.png
take_presets_numbers="2.1,2.2" scripts/windows/click-exe.sh "$work/take" "$screenshot" "$work/report-take.txt"
stop_fake_console
grep -F 'Macro directory: C:\ProgramData\MA Lighting Technologies\grandma\gma2_V_3.9.60\macros' "$work/report-take.txt" \
    || { echo "the run of the presets taken from onPC names another macro folder:" >&2; cat "$work/report-take.txt" >&2; exit 1; }
same_as_linux "$version_folder/macros" 'the onPC version folder, after Take presets'
expected=$(printf '%s\n' 'Export Preset 2.1 "wyg" /overwrite /noconfirm' 'Export Preset 2.2 "corrected" /overwrite /noconfirm' Exit)
if [ "$expected" != "$(sed -n 1,3p "$console_log")" ]; then
    echo "Take presets had the console hear other lines than expected:" >&2
    diff <(echo "$expected") <(sed -n 1,3p "$console_log") >&2 || true
    exit 1
fi
heard_the_macro "$version_folder/macros/Brantel.xml" "Fixture 103"
echo "brantel.exe took presets 2.1 and 2.2 from a fake onPC, ran them into gma2_V_3.9.60\\macros (equal to the Linux build's) and sent the macro's lines"
echo "Screenshot: $screenshot"

# Several presets: two ranges taken from the fake onPC, fitted, and the
# exports' counts checked. The Linux run of the same exports sends nothing.
unset console_log console_port
rm -rf "$version_folder/macros" "$version_folder/importexport"
mkdir -p "$version_folder/importexport" "$work/ranges/show" "$work/ranges/gma2/macros"
unzip -q "$bundle" -d "$work/ranges/show"
mkdir -p "$work/linux-ranges/show" "$work/linux-ranges/gma2/macros"
cp examples/presets/wyg.xml examples/presets/corrected.xml app/window/dialog.ui "$work/linux-ranges/show/"
scripts/click-once.sh "$linux_program" "$work/linux-ranges/show" "$work/linux-ranges.png" "$work/report-linux-ranges.txt"
FAKE_CONSOLE_EXPORT_FOLDER=$version_folder/importexport \
    start_fake_console "$fake_console" "$PWD/$build" "Fixture 103" \
    "2.1=$PWD/examples/presets/wyg.xml" "2.11=$PWD/examples/presets/corrected.xml"
screenshot=$PWD/$build/brantel-windows-ranges.png
take_presets_numbers="2.1 Thru 2.3,2.11 Thru 2.13" \
    scripts/windows/click-exe.sh "$work/ranges" "$screenshot" "$work/report-ranges.txt"
stop_fake_console
expected=$(printf '%s\n' 'Export Preset 2.1 Thru 2.3 "wyg" /overwrite /noconfirm' \
    'Export Preset 2.11 Thru 2.13 "corrected" /overwrite /noconfirm' Exit)
if [ "$expected" != "$(sed -n 1,3p "$console_log")" ]; then
    echo "Take presets of two ranges had the console hear other lines than expected:" >&2
    diff <(echo "$expected") <(sed -n 1,3p "$console_log") >&2 || true
    exit 1
fi
unfit='Fixture 104: one offset fits its 3 presets only to 1.19 degrees, worst in preset 2 of 3.'
for report in "$work/report-ranges.txt" "$work/report-linux-ranges.txt"; do
    grep -qxF -- "$unfit" "$report" && grep -qxF 'Preset 3 of 3:' "$report" \
        || { echo "the run of three presets in $report does not name fixture 104 as expected:" >&2; cat "$report" >&2; exit 1; }
done
for file in Brantel.xml Brantel_reset.xml; do
    cmp "$version_folder/macros/$file" "$work/linux-ranges/gma2/macros/$file" \
        || { echo "the Windows $file of the three presets differs from the Linux one" >&2; exit 1; }
done
echo "brantel.exe took presets 2.1 Thru 2.3 and 2.11 Thru 2.13 from a fake onPC, fitted one offset per fixture, named fixture 104, and wrote both macros equal to the Linux build's"
echo "Screenshot: $screenshot"
unset console_log console_port
counted='wyg.xml and corrected.xml hold position values of 3 and 1 presets: export the same presets in the same order, once as wyg and once as corrected.'
rm -f "$work/windows/gma2/macros/"* "$work/linux/gma2/macros/"*
for stick in windows linux; do
    cp examples/presets/wyg.xml "$work/$stick/show/wyg.xml"
done
scripts/click-once.sh "$linux_program" "$work/linux/show" "$work/linux-counted.png" "$work/report-linux-counted.txt"
scripts/windows/click-exe.sh "$work/windows" "$PWD/$build/brantel-windows-counted.png" "$work/report-windows-counted.txt"
for side in linux windows; do
    report=$work/report-$side-counted.txt
    grep -qxF -- "$counted" "$report" \
        || { echo "the $side program did not refuse exports of three presets and of one:" >&2; cat "$report" >&2; exit 1; }
    [ -z "$(ls "$work/$side/gma2/macros")" ] || { echo "the $side program wrote a macro for refused exports" >&2; exit 1; }
done
for stick in windows linux; do
    cp examples/show/wyg.xml "$work/$stick/show/wyg.xml"
done
echo "Exports of three presets and of one were refused on Windows and on Linux, and no macro was written"

# A send onto offsets the console already holds, then Take back, from the
# Linux program and from brantel.exe alike, to a console that lists another
# version's columns and answers in pieces with telnet offers and stray codes:
# the console ends with what it held plus the run's offsets, then with what
# it held again, heard no Assign before Brantel_restore.xml was on the disk,
# and both programs write the same Brantel_restore.xml. Host names a second
# console when Take back is pressed: it must hear nothing.
held=$work/held-offsets.txt
printf '%s\n' 'Fixture 101.1 1.5 -2.25' 'Fixture 102.1 -10 0' 'Fixture 104.1 0.25 3' >"$held"
export take_back_after_send=1
for side in linux windows; do
    rm -f "$work/$side/gma2/macros/"*
    mkdir -p "$work/$side-held"
    FAKE_CONSOLE_OFFSETS=$held FAKE_CONSOLE_LAYOUT=1 FAKE_CONSOLE_PIECE=7 \
        FAKE_CONSOLE_RESTORE=$work/$side/gma2/macros/Brantel_restore.xml \
        start_fake_console "$fake_console" "$work/$side-held" "Fixture 103"
    start_other_console "$fake_console" "$work/$side-other"
    export take_back_host=127.0.0.1:$other_port
    if [ "$side" = linux ]; then
        scripts/click-once.sh "$linux_program" "$work/linux/show" "$work/linux-held.png"
    else
        screenshot=$PWD/$build/brantel-windows-held.png
        scripts/windows/click-exe.sh "$work/windows" "$screenshot" "$work/report-held.txt"
    fi
    stop_fake_console
    stop_other_console
    if [ -s "$other_log" ]; then
        echo "the $side program's take back reached the console Host named then, not the console of the send:" >&2
        cat "$other_log" >&2
        exit 1
    fi
    if grep -F 'ASSIGN BEFORE' "$console_log" >&2; then
        echo "the $side program sent an Assign before its restore macro was on the disk" >&2
        exit 1
    fi
    offsets_are "$console_state.sent" "$held" "$work/$side/gma2/macros/Brantel.xml" "Fixture 103" \
        || { echo "after the $side program's send the console holds other offsets" >&2; exit 1; }
    offsets_are "$console_state" "$held" \
        || { echo "after the $side program's take back the console holds other offsets" >&2; exit 1; }
done
unset take_back_after_send take_back_host
cmp "$work/windows/gma2/macros/Brantel_restore.xml" "$work/linux/gma2/macros/Brantel_restore.xml" \
    || { echo "the Windows Brantel_restore.xml differs from the Linux one" >&2; exit 1; }
echo "brantel.exe sent onto offsets the console held and took them back there while Host named a second console, which heard nothing:"
echo "the console's offsets as expected after each,"
echo "and D:\\gma2\\macros\\Brantel_restore.xml, $(wc -c <"$work/windows/gma2/macros/Brantel_restore.xml") bytes, equal to the Linux one"
echo "Screenshot: $screenshot"
