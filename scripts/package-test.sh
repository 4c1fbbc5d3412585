#!/usr/bin/env bash
# Takes the stick bundle and the Debian packages (brantel and
# libconsole-xml-dev) that the default workflow's package step made, unpacks
# the packages, starts the unpacked program on a virtual display in a
# temporary stick folder beside two exports, presses its button and checks
# that the macro appears (kept in BUILD/packages/demo, as the Windows stage
# compares its own with it), checks what the bundle holds, builds and
# runs examples/library against the installed library (through its CMake
# package and through pkg-config). lintian checks the packages first and may
# find nothing, not even a warning.
#
# The packages are unpacked into a scratch root with dpkg -x, never
# installed into the system: a copy the user installed stays as it was.
# Usage: scripts/package-test.sh [build folder]   (default: build; after
#        cmake --workflow --preset default)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
. scripts/steps.sh
ensure_packages "${build_packages[@]}" "${display_packages[@]}" dpkg-dev file unzip lintian pkg-config

build=${1:-build}
version=$(cat "$build"/brantel-version.txt)
deb=$(ls "$build"/packages/brantel_"$version"_*.deb)
dev_deb=$(ls "$build"/packages/libconsole-xml-dev_"$version"_*.deb)
bundle_zip="$build/packages/brantel-$version-stick-bundle-Linux.zip"
bundle_tgz="$build/packages/brantel-$version-stick-bundle-Linux.tar.gz"
for artefact in "$deb" "$dev_deb" "$bundle_zip" "$bundle_tgz"; do
    [ -s "$artefact" ] || { echo "missing artefact: $artefact (made by cmake --workflow --preset default)" >&2; exit 1; }
done
echo "Artefacts: $deb $dev_deb $bundle_zip $bundle_tgz"

# Errors and warnings fail; informational tags, which Debian's own policy
# leaves to taste, are shown but pass. lintian exits with 1 when it finds
# errors and with 2 when it could not check the packages at all.
lintian_status=0
lintian_report=$(lintian --tag-display-limit 0 "$deb" "$dev_deb" 2>&1) || lintian_status=$?
lintian_report=$(grep -v 'running with root privileges' <<<"$lintian_report" || true)
if [ "$lintian_status" -gt 1 ]; then
    echo "FAILED: lintian could not check the packages (exit status $lintian_status); it said:" >&2
    echo "$lintian_report" >&2
    exit 1
fi
if grep -E '^[EW]: ' <<<"$lintian_report"; then
    echo "lintian finds fault with the packages" >&2
    exit 1
fi
[ -z "$lintian_report" ] || echo "$lintian_report"
echo "lintian: no errors or warnings in $(basename "$deb") and $(basename "$dev_deb")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The packages' files, as they would lie under /, in a scratch root.
dpkg -x "$deb" "$work/root"
dpkg -x "$dev_deb" "$work/root"
prefix=$work/root/usr

# Press the button once in a stick folder and check the macro; $1 names the run.
click_on_stick() {
    local name=$1 program=$2 form=$3
    local stick=$work/$name
    mkdir -p "$stick/show" "$stick/gma2/macros"
    cp examples/show/wyg.xml examples/show/corrected.xml "$stick/show/"
    cp "$form" "$stick/show/"
    scripts/click-once.sh "$program" "$stick/show" "$work/$name.png"
    local macro
    for macro in Brantel.xml Brantel_reset.xml; do
        [ -f "$stick/gma2/macros/$macro" ] || { echo "$name: $macro was not written" >&2; exit 1; }
    done
    grep -q '/panoffset=' "$stick/gma2/macros/Brantel.xml" \
        || { echo "$name: Brantel.xml holds no offset" >&2; exit 1; }
    echo "$name: the macro and the reset macro appeared in $stick/gma2/macros"
}

click_on_stick package "$prefix/bin/brantel" "$prefix/share/brantel/dialog.ui"
rm -rf "$build/packages/demo"
mkdir -p "$build/packages/demo"
cp "$work/package/gma2/macros/Brantel.xml" "$work/package/gma2/macros/Brantel_reset.xml" "$build/packages/demo/"

# The stick bundle holds the program, the form and the guide, to be
# unpacked beside the exports; its program is the one just launched.
unzip -q "$bundle_zip" -d "$work/bundle"
for file in brantel dialog.ui GUIDE.txt; do
    [ -f "$work/bundle/$file" ] || { echo "the bundle lacks $file" >&2; exit 1; }
done

# The library package: a user's program built against it both ways, and run.
quietly "configuring examples/library" cmake -S examples/library -B "$work/example" -DCMAKE_PREFIX_PATH="$prefix"
quietly "building examples/library" cmake --build "$work/example"
pc_dir=$(dirname "$(find "$prefix/lib" -name console_xml.pc)")
# shellcheck disable=SC2046 # pkg-config's words are meant to be split
c++ -std=c++17 -o "$work/example-pkg-config" examples/library/main.cpp \
    $(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs console_xml)
mkdir "$work/example-run" "$work/example-pkg-config-run"
(cd "$work/example-run" && "$work/example/console_xml_example") >"$work/example.out"
(cd "$work/example-pkg-config-run" && "$work/example-pkg-config") >"$work/example-pkg-config.out"
grep -q '<text>At Preset 2.4</text>' "$work/example.out" && cmp -s "$work/example.out" "$work/example-pkg-config.out" \
    || { echo "examples/library did not run against the installed libconsole-xml-dev" >&2; exit 1; }
echo "libconsole-xml-dev: examples/library built through find_package and pkg-config, and run"
