#!/usr/bin/env bash
# Builds the tool and starts it on a fresh copy of the demo USB stick, in its
# show folder, as a user would after exporting two presets.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages "${build_packages[@]}"
ensure_pugixml_source

cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)" --target brantel

stick=demo/stick
rm -rf "$stick"
mkdir -p "$stick"
cp -r examples/show examples/gma2 "$stick/"
rm -f "$stick/gma2/macros/.gitkeep"
cp app/window/dialog.ui "$stick/show/"
program=$PWD/build/app/brantel
macro=$PWD/$stick/gma2/macros/Brantel.xml

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    cd "$stick/show"
    exec "$program" "$@"
fi

# No screen: run the window on a virtual display, press the button as a user
# would, and keep a picture of what it showed.
ensure_packages "${display_packages[@]}"
screenshot=$PWD/build/brantel-demo.png
scripts/click-once.sh "$program" "$stick/show" "$screenshot"
echo "No display here, so the tool ran on a virtual one and its button was pressed once."
echo "Screenshot of the window: $screenshot"
if [ -f "$macro" ]; then
    echo "The macro it wrote:       $macro"
    echo "And the reset macro:      ${macro%.xml}_reset.xml"
else
    echo "No macro was written; see the screenshot for the report." >&2
    exit 1
fi
