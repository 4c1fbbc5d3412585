#!/usr/bin/env bash
# The Windows program, built, tested and launched here on Debian:
#   1. Qt for Windows, static, built once into a cache (scripts/windows/qt-static.sh);
#   2. the windows workflow (CMakePresets.json): build-windows/ cross-built
#      with MinGW-w64, every test under Wine (CTest's emulator,
#      scripts/windows/wine-run.sh) side by side in fresh Wine prefixes,
#      brantel.exe's imports and resources checked, the stick bundle
#      build-windows/packages/brantel-VERSION-windows-x64.zip made by CPack;
#   3. the tests that wait for a peer or for files again, with every core busy;
#   4. the window tests on Windows' own platform, in Wine's own desktop, at
#      96, 120, 144 and 192 dpi, with larger text, and on a 1366 x 768 laptop
#      at 125 %, then the console panel's cases on Windows' platform
#      (scripts/windows/display-scaling.sh);
#   5. one launch of the bundle's brantel.exe from a FAT32 stick: the macro
#      byte for byte, and one send to a fake console (scripts/fat32-stick-test.sh).
# Usage: scripts/windows-build.sh   (after the default workflow and the
#        package test: the stick launch uses build/'s fake console and the
#        Linux program's macros for the demo; within ./test.sh, which runs
#        this beside them, the launch waits for the package stage, and the
#        busy step takes its turn among the busy phases)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
. scripts/steps.sh
. scripts/windows/toolchain.sh
ensure_mingw_toolchain
ensure_packages "${build_packages[@]}" "${display_packages[@]}" wine64 fonts-wine zip unzip icoutils
ensure_pugixml_source

qt=$(scripts/windows/qt-static.sh)
[ -f "$qt/.complete" ] || { echo "no static Qt for Windows" >&2; exit 1; }
export BRANTEL_WINDOWS_QT=$qt

# Fresh Wine prefixes for this run, booted while the program builds: CTest
# runs the tests side by side, each program in a prefix no other program
# uses meanwhile (scripts/windows/wine-run.sh takes a free one), since the
# programs of one prefix share its C: drive, its temporary folder and
# onPC's ProgramData; the steps after the tests use the first. Half as many
# prefixes as cores, from one to six. One wineserver stays up for each
# prefix (each program would otherwise start and stop its own); Wine's
# services are started apart with their output elsewhere, or they would
# hold CTest's pipe.
prefixes=$(($(nproc) / 2))
prefixes=$((prefixes < 1 ? 1 : prefixes > 6 ? 6 : prefixes))
wine_root=$(mktemp -d /tmp/brantel-wine.XXXXXX)
# Wine says nothing but the errors of its address space (scripts/windows/wine64).
export WINEDEBUG=-all,err+virtual
. scripts/windows/wine-steps.sh
BRANTEL_WINE_PREFIXES=$(seq -f "$wine_root/prefix-%g" "$prefixes" | tr '\n' ' ')
export BRANTEL_WINE_PREFIXES WINEPREFIX=$wine_root/prefix-1
cleanup_wine() {
    local prefix
    for prefix in $BRANTEL_WINE_PREFIXES; do
        WINEPREFIX=$prefix wine_down
    done
    rm -rf "$wine_root"
}
trap cleanup_wine EXIT
boot_prefix() {
    export WINEPREFIX=$1
    mkdir -p "$WINEPREFIX"
    wine_step "booting the Wine prefix $WINEPREFIX" "$wine64" wineboot -i
    "$wine_bin/wineserver" -w
    "$wine_bin/wineserver" -p
    wine_step "starting Wine's services in $WINEPREFIX" "$wine64" cmd /c exit
}
echo "== Booting $prefixes fresh Wine prefixes while the program builds"
booting=()
for prefix in $BRANTEL_WINE_PREFIXES; do
    boot_prefix "$prefix" </dev/null &
    booting+=($!)
done

echo "== The windows build"
# Qt's host tools (moc, rcc, the automoc parser) are Debian's Qt 6 of the
# same version, as in the static Qt's own build.
cmake --preset windows
cmake --build --preset windows
for pid in "${booting[@]}"; do
    wait "$pid"
done

echo "== The windows workflow: every test under Wine, $prefixes at a time, and the bundle"
CTEST_PARALLEL_LEVEL=$prefixes cmake --workflow --preset windows

echo "== The tests that wait for the console or for files, under Wine with every core busy"
# One at a time: each faces the spinners, not its siblings and their Wine servers too.
CTEST_PARALLEL_LEVEL=1 one_busy_phase ctest --preset windows-busy

version=$(cat build-windows/brantel-version.txt)
bundle=build-windows/packages/brantel-$version-windows-x64.zip
echo "Windows stick bundle: $bundle ($(du -h "$bundle" | cut -f1)): $(unzip -Z1 "$bundle" | tr '\n' ' ')"

echo "== Display scaling: 96, 120, 144 and 192 dpi, larger text, a laptop at 125 %"
scripts/windows/display-scaling.sh build-windows

echo "== The bundle's brantel.exe from a FAT32 stick"
after_stage package || { echo "FAILED: the FAT32 stick launch compares with the package test's macros, and the package stage did not pass" >&2; exit 1; }
scripts/fat32-stick-test.sh "$bundle" build/app/link/tests/fake_console build/packages/demo
