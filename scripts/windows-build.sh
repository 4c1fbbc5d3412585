#!/usr/bin/env bash
# The Windows program, built, tested and clicked here on Debian:
#   1. Qt for Windows, static, built once into a cache (scripts/windows/qt-static.sh);
#   2. build-windows/: the library, brantel.exe and every test, cross-built
#      with MinGW-w64 (scripts/windows/mingw-w64.cmake); brantel.exe must
#      carry its icon and version resources;
#   3. every test program under Wine, in a fresh Wine prefix, and those that
#      wait for a peer or a file again with every core busy;
#   4. the Windows stick bundle build-windows/packages/brantel-VERSION-windows-x64.zip;
#   5. the bundle unpacked onto a stick mapped as D:, brantel.exe started in
#      D:\show on a virtual display and its button pressed; the macro must
#      equal the Linux build's for the same exports (build/app/brantel),
#      and its console panel must send the macro's lines to a fake console
#      on loopback. The screenshot stays in build-windows/;
#   6. the window at 96, 120, 144 and 192 dpi (scripts/windows/display-scaling.sh);
#   7. both programs on a real FAT32 stick (scripts/fat32-stick-test.sh).
# Usage: scripts/windows-build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
. scripts/windows/toolchain.sh
. scripts/steps.sh
ensure_mingw_toolchain
ensure_packages "${build_packages[@]}" "${display_packages[@]}" wine64 fonts-wine zip unzip icoutils
jobs=$(nproc)
version=$(sed -n 's/^project(brantel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

qt=$(scripts/windows/qt-static.sh)
[ -f "$qt/.complete" ] || { echo "no static Qt for Windows" >&2; exit 1; }

echo "== Cross-building build-windows/"
# Qt's host tools (moc, rcc, the automoc parser) are Debian's Qt 6 of the
# same version, as in the static Qt's own build.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=scripts/windows/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(g++ -dumpmachine)/cmake" >/dev/null
cmake --build build-windows --parallel "$jobs"

# Explorer's icon and the Properties dialog's details are resources of the exe.
resources=$(wrestool -l build-windows/app/brantel.exe)
echo "$resources"
for type in 3 14 16; do
    grep -q -- "--type=$type " <<<"$resources" || { echo "brantel.exe lacks resources of type $type" >&2; exit 1; }
done
wrestool -x --raw --type=16 build-windows/app/brantel.exe | iconv -f UTF-16LE -t UTF-8 -c | tr -c '[:print:]' '\n' | grep -v '^$' \
    | grep -E -A1 '^(ProductName|ProductVersion|FileDescription|LegalCopyright|OriginalFilename)$' | grep -v '^--$' \
    | paste - - | sed 's/\t/: /'

# A fresh Wine prefix for this run. One wineserver stays up for all of it
# (each program would otherwise start and stop its own); Wine's services are
# started apart with their output elsewhere, or they would hold CTest's pipe.
WINEPREFIX=$(mktemp -d /tmp/brantel-wine.XXXXXX)
export WINEPREFIX WINEDEBUG=-all
wine=/usr/lib/wine/wine64
cleanup_wine() {
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap cleanup_wine EXIT
echo "== Booting a fresh Wine prefix"
quietly "booting the Wine prefix $WINEPREFIX" "$wine" wineboot -i
/usr/lib/wine/wineserver -w
/usr/lib/wine/wineserver -p
quietly "starting Wine's services" "$wine" cmd /c exit </dev/null

echo "== Every test under Wine"
(cd build-windows && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600)

echo "== The tests that wait for the console or for files, under Wine with every core busy"
QT_QPA_PLATFORM=offscreen scripts/busy-cores-test.sh build-windows

echo "== The Windows stick bundle"
scripts/windows/pack-bundle.sh build-windows "$qt"

echo "== The bundle on a stick, clicked"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs" --target brantel fake_console
scripts/windows/click-bundle.sh build-windows build/app/brantel build/app/link/tests/fake_console

echo "== Display scaling: 96, 120, 144 and 192 dpi"
scripts/windows/display-scaling.sh build-windows

echo "== A real FAT32 stick"
scripts/fat32-stick-test.sh build/app/brantel "build-windows/packages/brantel-$version-windows-x64.zip"
