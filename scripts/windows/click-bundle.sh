#!/usr/bin/env bash
# Unpacks the Windows stick bundle onto a stick mapped as D: beside the demo
# exports, starts brantel.exe in D:\show under Wine on a virtual display and
# presses its button as a user would. The macro must appear in D:\gma2\macros
# and equal, byte for byte, the one the Linux program writes for the same
# exports. Keeps a screenshot: BUILD/brantel-windows.png.
# Usage: scripts/windows/click-bundle.sh BUILD LINUX_PROGRAM   (WINEPREFIX booted)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
linux_program=$2
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
version=$(sed -n 's/^project(brantel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
bundle=$PWD/$build/packages/brantel-$version-windows-x64.zip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same exports on two sticks: one for Windows, one for Linux.
for stick in windows linux; do
    mkdir -p "$work/$stick/show" "$work/$stick/gma2/macros"
    cp examples/show/wyg.xml examples/show/corrected.xml "$work/$stick/show/"
done
unzip -q "$bundle" -d "$work/windows/show"
cp app/dialog.ui "$work/linux/show/"
scripts/click-once.sh "$linux_program" "$work/linux/show" "$work/linux.png"

screenshot=$PWD/$build/brantel-windows.png
macro=$work/windows/gma2/macros/Brantel.xml
scripts/windows/click-exe.sh "$work/windows" "$screenshot" "$work/report.txt"
[ -f "$macro" ] || { echo "brantel.exe wrote no macro to D:\\gma2\\macros; see $screenshot" >&2; exit 1; }
if ! cmp "$macro" "$work/linux/gma2/macros/Brantel.xml"; then
    echo "the Windows macro differs from the Linux one" >&2
    exit 1
fi
echo "Clicked brantel.exe in D:\\show: D:\\gma2\\macros\\Brantel.xml, $(wc -c <"$macro") bytes, equal to the Linux build's"
echo "Screenshot: $screenshot"
