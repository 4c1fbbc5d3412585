#!/usr/bin/env bash
# Regenerates the README's pictures of the real window on a virtual display:
# docs/completed-run.png (the demo stick), docs/mismatch.png (the demo stick
# with one fixture exported under another number) and
# docs/heads-and-channels.png (the theatre exports: heads of a multi-head
# fixture and channel-only fixtures), docs/global-preset.png (a Global
# position preset as wyg.xml, refused), docs/checks.png (a whole turn taken
# off and a stray value named) and docs/flip.png (a fixture focused through
# the other side, refused), docs/completed-run-dark.png (the demo stick in
# the dark appearance), docs/several-presets.png (three presets at
# once, fixture 104 hung out of level) and docs/console-send.png (the demo stick's
# offsets sent from the console panel to a fake console on loopback that
# lacks one fixture) and docs/console-take.png (the demo presets taken from
# a fake onPC in a Wine prefix of its own, their second halves written 3 s
# after each prompt, then sent) and docs/console-held.png (a send onto
# offsets a fake console already holds, then Take back) and
# docs/larger-text.png (the checks demo with fonts at 144 dpi on a display
# at 100 %) and docs/laptop-125.png (a 1366 x 768 screen at 125 %). The
# Windows pictures (docs/windows-*.png) are taken by hand under Wine.
# Usage: scripts/make-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${build_packages[@]}" "${display_packages[@]}"
ensure_pugixml_source
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target brantel fake_console
. scripts/fake-console.sh

work=$(mktemp -d)
trap 'stop_fake_console; rm -rf "$work"' EXIT
declare -A exports=([completed-run]=examples/show [mismatch]=examples/show [heads-and-channels]=examples/theatre
                  [global-preset]=examples/global [checks]=examples/checks [flip]=examples/flip
                  [several-presets]=examples/presets)
for name in "${!exports[@]}"; do
    mkdir -p "$work/$name/gma2/macros"
    cp -r "${exports[$name]}" "$work/$name/show"
    cp app/window/dialog.ui "$work/$name/show/"
done
sed -i 's/fixture_id="106" channel_id="106"/fixture_id="107" channel_id="107"/' "$work/mismatch/show/corrected.xml"
for name in "${!exports[@]}"; do
    scripts/click-once.sh build/app/brantel "$work/$name/show" "docs/$name.png"
    mogrify -strip -colors 128 "docs/$name.png"
done
mkdir -p "$work/console-send/gma2/macros"
cp -r examples/show "$work/console-send/show"
cp app/window/dialog.ui "$work/console-send/show/"
start_fake_console build/app/link/tests/fake_console "$work" "Fixture 103"
scripts/click-once.sh build/app/brantel "$work/console-send/show" docs/console-send.png
stop_fake_console
heard_the_macro "$work/console-send/gma2/macros/Brantel.xml" "Fixture 103"
mogrify -strip -colors 128 docs/console-send.png
unset console_log console_port

# A send onto offsets the console already holds, then Take back.
mkdir -p "$work/console-held/gma2/macros" "$work/console-held-console"
cp -r examples/show "$work/console-held/show"
cp app/window/dialog.ui "$work/console-held/show/"
printf '%s\n' 'Fixture 101.1 1.5 -2.25' 'Fixture 102.1 -10 0' 'Fixture 104.1 0.25 3' >"$work/held-offsets.txt"
FAKE_CONSOLE_OFFSETS=$work/held-offsets.txt start_fake_console build/app/link/tests/fake_console \
    "$work/console-held-console" "Fixture 103"
take_back_after_send=1 scripts/click-once.sh build/app/brantel "$work/console-held/show" docs/console-held.png
stop_fake_console
offsets_are "$console_state.sent" "$work/held-offsets.txt" "$work/console-held/gma2/macros/Brantel.xml" "Fixture 103"
offsets_are "$console_state" "$work/held-offsets.txt"
mogrify -strip -colors 128 docs/console-held.png
unset console_log console_port console_state

mkdir -p "$work/console-take/tool"
cp app/window/dialog.ui "$work/console-take/tool/"
export WINEPREFIX=$work/console-take/wine
take_folder="$WINEPREFIX/drive_c/ProgramData/MA Lighting Technologies/grandma/gma2_V_3.9.60/importexport"
mkdir -p "$take_folder"
FAKE_CONSOLE_EXPORT_FOLDER=$take_folder FAKE_CONSOLE_EXPORT_REST_MS=3000 \
    start_fake_console build/app/link/tests/fake_console "$work/console-take" "Fixture 103" \
    "2.1=$PWD/examples/show/wyg.xml" "2.2=$PWD/examples/show/corrected.xml"
take_presets_numbers="2.1,2.2" scripts/click-once.sh build/app/brantel "$work/console-take/tool" docs/console-take.png
stop_fake_console
mogrify -strip -colors 128 docs/console-take.png
unset console_log console_port console_state take_presets_numbers

# The completed run again in the dark appearance, as at a dark desk.
mkdir -p "$work/completed-run-dark/gma2/macros"
cp -r examples/show "$work/completed-run-dark/show"
cp app/window/dialog.ui "$work/completed-run-dark/show/"
appearance=dark scripts/click-once.sh build/app/brantel "$work/completed-run-dark/show" docs/completed-run-dark.png
mogrify -strip -colors 128 docs/completed-run-dark.png

# Larger text on a display at 100 %: fonts at 144 dpi, Qt's scaling off.
mkdir -p "$work/larger-text/gma2/macros"
cp -r examples/checks "$work/larger-text/show"
cp app/window/dialog.ui "$work/larger-text/show/"
QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=144 scripts/click-once.sh build/app/brantel "$work/larger-text/show" \
    docs/larger-text.png
mogrify -strip -colors 128 docs/larger-text.png

# A 1366 x 768 laptop at 125 %, the designed window too wide for it: the
# window fitted to the screen.
mkdir -p "$work/laptop-125/gma2/macros"
cp -r examples/checks "$work/laptop-125/show"
cp app/window/dialog.ui "$work/laptop-125/show/"
QT_FONT_DPI=120 screenshot_crop=1366x768+0+0 scripts/click-once.sh build/app/brantel "$work/laptop-125/show" \
    docs/laptop-125.png
mogrify -strip -colors 128 docs/laptop-125.png

echo "Wrote docs/completed-run.png, docs/completed-run-dark.png, docs/mismatch.png, docs/heads-and-channels.png, docs/global-preset.png," \
    "docs/checks.png, docs/flip.png, docs/console-send.png, docs/console-held.png, docs/console-take.png" \
    "docs/larger-text.png and docs/laptop-125.png"
