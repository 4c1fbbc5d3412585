#!/usr/bin/env bash
# The tool on a real FAT32 file system, as on the console's USB stick: a FAT32
# image made with mkfs.vfat, mounted with fusefat, holding a show folder with
# the demo exports and gma2/macros with an older, longer Brantel.xml.
#   read-write: the Linux program, then brantel.exe under Wine with the mount
#     as D:, each clicked in show/; each macro must equal the one the Linux
#     program writes on an ordinary disk, the older macro replaced whole, and
#     nothing but it and the reset macro left in gma2/macros; fsck.fat finds
#     the file system clean;
#   read-only: both clicked again; the report must name the file and the
#     reason, the button must offer a restart, and the older macro must stay
#     byte for byte.
# Where /dev/fuse is missing the test is skipped, and says so: it has not passed.
# Usage: scripts/fat32-stick-test.sh LINUX_PROGRAM [WINDOWS_BUNDLE_ZIP]
#        (with the bundle: WINEPREFIX names a booted Wine prefix)
set -euo pipefail
cd "$(dirname "$0")/.."
linux_program=$(realpath "$1")
bundle=${2:+$(realpath "$2")}
if [ ! -c /dev/fuse ]; then
    echo "FAT32 stick test SKIPPED, not passed: /dev/fuse is missing, so no FAT32 image can be mounted here"
    exit 0
fi
. scripts/ensure-packages.sh
ensure_packages "${display_packages[@]}" fusefat fuse dosfstools unzip
. scripts/window-reading.sh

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
trap 'unmount || true; rm -rf "$work"' EXIT
mount_stick() { # rw+ (fusefat's read-write, which it calls experimental) or ro
    local mode=$1
    fusefat -o "$mode" "$image" "$mountpoint" >"$work/fusefat.log" 2>&1 \
        || { cat "$work/fusefat.log" >&2; echo "fusefat could not mount the image $mode" >&2; return 1; }
    mounted=true
    echo "mounted the FAT32 image $mode ($(findmnt -n -o FSTYPE,OPTIONS "$mountpoint"))"
}

# The macro the Linux program writes for the demo exports on an ordinary disk.
mkdir -p "$work/disk/show" "$work/disk/gma2/macros"
cp examples/show/wyg.xml examples/show/corrected.xml app/window/dialog.ui "$work/disk/show/"
scripts/click-once.sh "$linux_program" "$work/disk/show" "$work/disk.png"
expected=$work/disk/gma2/macros/Brantel.xml
[ -s "$expected" ] || { echo "the Linux program wrote no macro on an ordinary disk" >&2; exit 1; }
# Longer than the new macro, so that a macro written over it in place would
# leave its tail behind.
older=$work/older-Brantel.xml
{ echo "an older macro from an earlier run"; head -c 4000 /dev/zero | tr '\0' 'x'; echo; } >"$older"

truncate -s 64M "$image"
mkfs.vfat -F 32 -n BRANTEL "$image" >/dev/null
mount_stick rw+
mkdir -p "$mountpoint/show" "$mountpoint/gma2/macros"
cp examples/show/wyg.xml examples/show/corrected.xml app/window/dialog.ui "$mountpoint/show/"
if [ -n "$bundle" ]; then
    # FAT keeps no Unix permissions, which unzip would say.
    unzip -q -o "$bundle" brantel.exe -d "$mountpoint/show" 2> >(grep -v "fchmod" >&2)
fi

# fusefat cannot truncate a file in place: an older macro is laid anew.
lay_older_macro() {
    rm -f "$mountpoint/gma2/macros/Brantel.xml"
    cp "$older" "$mountpoint/gma2/macros/Brantel.xml"
}

# Clicks NAME's program on the stick; the report goes to $work/NAME.txt.
click() {
    local name=$1
    if [ "$name" = linux ]; then
        scripts/click-once.sh "$linux_program" "$mountpoint/show" "$work/$name.png" "$work/$name.txt"
    else
        scripts/windows/click-exe.sh "$mountpoint" "$work/$name.png" "$work/$name.txt" >/dev/null
    fi
}
programs=(linux)
[ -n "$bundle" ] && programs+=(windows)

for name in "${programs[@]}"; do
    lay_older_macro
    click "$name"
    cmp "$mountpoint/gma2/macros/Brantel.xml" "$expected" \
        || { echo "$name, read-write: the macro on the FAT32 stick differs from the expected one" >&2; exit 1; }
    cmp "$mountpoint/gma2/macros/Brantel_reset.xml" "$work/disk/gma2/macros/Brantel_reset.xml" \
        || { echo "$name, read-write: the reset macro on the FAT32 stick differs from the expected one" >&2; exit 1; }
    leftovers=$(ls -A "$mountpoint/gma2/macros" | tr '\n' ' ')
    [ "$leftovers" = "Brantel.xml Brantel_reset.xml " ] \
        || { echo "$name, read-write: gma2/macros holds $leftovers" >&2; exit 1; }
    echo "$name, read-write: Brantel.xml ($(wc -c <"$expected") bytes) replaced the older macro ($(wc -c <"$older") bytes) whole"
done
lay_older_macro
unmount
fsck.fat -n "$image" >"$work/fsck.log" 2>&1 || { cat "$work/fsck.log" >&2; echo "fsck.fat finds fault with the stick" >&2; exit 1; }
echo "fsck.fat: the file system is clean"

mount_stick ro
for name in "${programs[@]}"; do
    click "$name"
    button=$(button_text "$work/$name.png")
    failure=$(grep -E '^Cannot ' "$work/$name.txt" || true)
    echo "$name, read-only: the report says: $failure"
    echo "$name, read-only: the button says: $button"
    grep -q -E 'Brantel(_reset)?\.xml(\.part)?: .+\.$' <<<"$failure" \
        || { echo "$name, read-only: the report does not name the file and the reason" >&2; cat "$work/$name.txt" >&2; exit 1; }
    [ "$button" = "Processing not completed. Restart the process" ] \
        || { echo "$name, read-only: the button does not offer a restart" >&2; exit 1; }
    cmp "$mountpoint/gma2/macros/Brantel.xml" "$older" \
        || { echo "$name, read-only: the older macro changed" >&2; exit 1; }
    echo "$name, read-only: the older macro is unchanged"
done
unmount
echo "FAT32 stick test passed"
