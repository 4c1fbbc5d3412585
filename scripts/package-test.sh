#!/usr/bin/env bash
# Builds the stick bundle and the Debian package from one build, installs the
# package, starts the installed program on a virtual display in a temporary
# stick folder beside two exports, presses its button and checks that the
# macro appears; then removes the package again. lintian checks the package
# first and may find nothing, not even a warning.
#
# As root the package is installed with dpkg -i and removed with dpkg -r;
# otherwise it is unpacked into a throwaway root with dpkg -x.
# Usage: scripts/package-test.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${build_packages[@]}" "${display_packages[@]}" dpkg-dev file unzip lintian

build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target brantel compressed_docs
rm -rf "$build/packages"
(cd "$build" && cpack -G "ZIP;TGZ;DEB" >/dev/null)
version=$(sed -n 's/^project(brantel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$(ls "$build"/packages/brantel_"$version"_*.deb)
bundle_zip="$build/packages/brantel-$version-stick-bundle-Linux.zip"
bundle_tgz="$build/packages/brantel-$version-stick-bundle-Linux.tar.gz"
for artefact in "$deb" "$bundle_zip" "$bundle_tgz"; do
    [ -s "$artefact" ] || { echo "missing artefact: $artefact" >&2; exit 1; }
done
echo "Artefacts: $deb $bundle_zip $bundle_tgz"

# Errors and warnings fail; informational tags, which Debian's own policy
# leaves to taste, are shown but pass.
lintian_report=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
if grep -E '^[EW]: ' <<<"$lintian_report"; then
    echo "lintian finds fault with $deb" >&2
    exit 1
fi
[ -z "$lintian_report" ] || echo "$lintian_report"
echo "lintian: no errors or warnings"

work=$(mktemp -d)
installed=false
cleanup() {
    if $installed; then dpkg -r brantel >/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT

# The package, installed as a user would, or unpacked when we are not root.
if [ "$(id -u)" -eq 0 ]; then
    dpkg -i "$deb" >/dev/null
    installed=true
    prefix=/usr
else
    dpkg -x "$deb" "$work/root"
    prefix=$work/root/usr
fi

# Press the button once in a stick folder and check the macro; $1 names the run.
click_on_stick() {
    local name=$1 program=$2 form=$3
    local stick=$work/$name
    mkdir -p "$stick/show" "$stick/gma2/macros"
    cp examples/show/wyg.xml examples/show/corrected.xml "$stick/show/"
    cp "$form" "$stick/show/"
    scripts/click-once.sh "$program" "$stick/show" "$work/$name.png"
    if ! grep -q '/panoffset=' "$stick/gma2/macros/Brantel.xml" 2>/dev/null; then
        echo "$name: no macro was written" >&2
        exit 1
    fi
    echo "$name: the macro appeared in $stick/gma2/macros"
}

click_on_stick package "$prefix/bin/brantel" "$prefix/share/brantel/dialog.ui"

# The stick bundle, unpacked beside the exports as the guide says.
mkdir -p "$work/bundle-stick/show"
unzip -q "$bundle_zip" -d "$work/bundle"
for file in brantel dialog.ui GUIDE.txt; do
    [ -f "$work/bundle/$file" ] || { echo "the bundle lacks $file" >&2; exit 1; }
done
click_on_stick bundle "$work/bundle/brantel" "$work/bundle/dialog.ui"
