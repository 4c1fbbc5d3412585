#!/usr/bin/env bash
# The bundle's brantel.exe launched once from a real FAT32 file system, as on
# the console's USB stick: a FAT32 image made with mkfs.vfat, mounted with
# fusefat as D: under Wine, holding a show folder with the demo exports and
# brantel.exe, and gma2/macros with an older, longer Brantel.xml. Its button
# is pressed: both macros must equal, byte for byte, those the Linux
# program wrote for the same exports (EXPECTED, the package test's), the
# older macro replaced whole; then its console panel sends the offsets to a
# fake console on loopback, which must hear the macro's lines. Nothing but
# the macros and the restore macro may be left in gma2/macros, and fsck.fat
# must find the file system clean.
# Where /dev/fuse is missing the test is skipped, and says so: it has not passed.
# Usage: scripts/fat32-stick-test.sh WINDOWS_BUNDLE_ZIP FAKE_CONSOLE EXPECTED   (WINEPREFIX booted)
set -euo pipefail
cd "$(dirname "$0")/.."
bundle=$(realpath "$1")
fake_console=$2
expected=$(realpath "$3")
if [ ! -c /dev/fuse ]; then
    echo "FAT32 stick test SKIPPED, not passed: /dev/fuse is missing, so no FAT32 image can be mounted here"
    exit 0
fi
. scripts/ensure-packages.sh
ensure_packages "${display_packages[@]}" fusefat fuse dosfstools unzip
. scripts/fake-console.sh
for macro in Brantel.xml Brantel_reset.xml; do
    [ -s "$expected/$macro" ] || { echo "no $macro of the Linux program in $expected: run the package test first" >&2; exit 1; }
done

work=$(mktemp -d)
image=$work/stick.img
mountpoint=$work/stick
mkdir "$mountpoint"
mounted=false
unmount() {
    $mounted || return 0
    local tries
    # Busy for a moment after the last program closed its files.
    for tries in $(seq 60); do
        fusermount -u "$mountpoint" 2>"$work/fusermount.log" && { mounted=false; return 0; }
        sleep 1
    done
    echo "could not unmount $mountpoint: $(cat "$work/fusermount.log")" >&2
    return 1
}
trap 'stop_fake_console; unmount || true; rm -rf "$work"' EXIT

truncate -s 64M "$image"
mkfs.vfat -F 32 -n BRANTEL "$image" >/dev/null
# fusefat's read-write mode, which it calls experimental.
fusefat -o rw+ "$image" "$mountpoint" >"$work/fusefat.log" 2>&1 \
    || { cat "$work/fusefat.log" >&2; echo "fusefat could not mount the image" >&2; exit 1; }
mounted=true
echo "mounted the FAT32 image ($(findmnt -n -o FSTYPE,OPTIONS "$mountpoint"))"
mkdir -p "$mountpoint/show" "$mountpoint/gma2/macros"
cp examples/show/wyg.xml examples/show/corrected.xml "$mountpoint/show/"
# FAT keeps no Unix permissions, which unzip would say.
unzip -q -o "$bundle" -d "$mountpoint/show" 2> >(grep -v "fchmod" >&2)
# Longer than the new macro, so that a macro written over it in place would
# leave its tail behind.
older=$work/older-Brantel.xml
{ echo "an older macro from an earlier run"; head -c 4000 /dev/zero | tr '\0' 'x'; echo; } >"$older"
cp "$older" "$mountpoint/gma2/macros/Brantel.xml"

start_fake_console "$fake_console" "$work" "Fixture 103"
scripts/windows/click-exe.sh "$mountpoint" "$work/windows.png" "$work/windows.txt" >/dev/null
stop_fake_console
for macro in Brantel.xml Brantel_reset.xml; do
    cmp "$mountpoint/gma2/macros/$macro" "$expected/$macro" \
        || { echo "$macro on the FAT32 stick differs from the Linux program's" >&2; exit 1; }
done
heard_the_macro "$mountpoint/gma2/macros/Brantel.xml" "Fixture 103"
leftovers=$(ls -A "$mountpoint/gma2/macros" | tr '\n' ' ')
[ "$leftovers" = "Brantel.xml Brantel_reset.xml Brantel_restore.xml " ] \
    || { echo "gma2/macros holds $leftovers" >&2; exit 1; }
echo "brantel.exe on the FAT32 stick: Brantel.xml ($(wc -c <"$expected/Brantel.xml") bytes) replaced the older" \
    "macro ($(wc -c <"$older") bytes) whole, equal to the Linux program's, and sent its $(grep -c '^Assign ' "$console_log") lines"
unmount
fsck.fat -n "$image" >"$work/fsck.log" 2>&1 || { cat "$work/fsck.log" >&2; echo "fsck.fat finds fault with the stick" >&2; exit 1; }
echo "fsck.fat: the file system is clean"
