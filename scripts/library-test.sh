#!/usr/bin/env bash
# The console XML library as its users get it, from console_xml/ alone:
#   1. a static build with Qt out of reach (find_package(Qt5) disabled; no Qt
#      path in any compile or link command), installed into a temporary prefix;
#   2. examples/library built against that installation with find_package and
#      again through pkg-config, both run;
#   3. a shared build: its tests run against it, its SONAME, its exported
#      symbols limited to the public API, and the example built and run
#      against its installation.
# Usage: scripts/library-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${build_packages[@]}" pkg-config binutils
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Static build without Qt"
cmake -S console_xml -B "$work/static" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_DISABLE_FIND_PACKAGE_Qt5=ON \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON | grep -E 'console_xml:' || true
cmake --build "$work/static" --parallel "$jobs" -- VERBOSE=1 >"$work/static-build.log"
if grep -i -E 'qt5|qtcore|qttest' "$work/static/compile_commands.json" "$work/static-build.log"; then
    echo "the standalone library build reached for Qt" >&2
    exit 1
fi
if nm -C "$work/static/libconsole_xml.a" | grep -E ' U (Q[A-Z]|qt_)'; then
    echo "the standalone library refers to Qt symbols" >&2
    exit 1
fi
echo "no Qt in any compile or link command, and no Qt symbol in libconsole_xml.a"
cmake --install "$work/static" --prefix "$work/static-prefix" >/dev/null
echo "installed:"
(cd "$work/static-prefix" && find . -type f | sort | sed 's|^\./|  |')

# Runs the example in a folder of its own; prints what it wrote.
run_example() {
    local program=$1 folder
    folder=$(mktemp -d "$work/run.XXXX")
    (cd "$folder" && "$program")
}
expect_example_output() {
    local output=$1
    grep -q '<text>At Preset 2.4</text>' <<<"$output" && grep -q '<No>13</No>' <<<"$output" \
        || { echo "the example did not write its macro and layout:" >&2; echo "$output" >&2; exit 1; }
}

echo "== The example against the installed static library"
cmake -S examples/library -B "$work/example" -DCMAKE_PREFIX_PATH="$work/static-prefix" >/dev/null
cmake --build "$work/example" >/dev/null
by_cmake=$(run_example "$work/example/console_xml_example")
expect_example_output "$by_cmake"
echo "$by_cmake"
# shellcheck disable=SC2046 # pkg-config's words are meant to be split
c++ -std=c++17 -o "$work/example-pkg-config" examples/library/main.cpp \
    $(PKG_CONFIG_PATH="$work/static-prefix/lib/pkgconfig" pkg-config --cflags --libs console_xml)
by_pkg_config=$(run_example "$work/example-pkg-config")
[ "$by_pkg_config" = "$by_cmake" ] || { echo "the pkg-config build wrote other files" >&2; exit 1; }
echo "through pkg-config: the same output"

echo "== Shared build"
cmake -S console_xml -B "$work/shared" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON >/dev/null
cmake --build "$work/shared" --parallel "$jobs" >/dev/null
(cd "$work/shared" && ctest --output-on-failure --parallel "$jobs")
library=$(readlink -f "$work/shared/libconsole_xml.so")
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libconsole_xml.so.2 ] || { echo "SONAME is '$soname', not libconsole_xml.so.2" >&2; exit 1; }
echo "SONAME: $soname"
exported=$(nm -D --defined-only -C "$library" | cut -d' ' -f3-)
if grep -v -E '^(console_xml::|typeinfo for console_xml::|typeinfo name for console_xml::|vtable for console_xml::)' \
    <<<"$exported"; then
    echo "the shared library exports more than its API (above)" >&2
    exit 1
fi
echo "exported symbols ($(wc -l <<<"$exported")), all of the public API:"
sed 's/^/  /' <<<"$exported"
cmake --install "$work/shared" --prefix "$work/shared-prefix" >/dev/null
cmake -S examples/library -B "$work/example-shared" -DCMAKE_PREFIX_PATH="$work/shared-prefix" >/dev/null
cmake --build "$work/example-shared" >/dev/null
ldd "$work/example-shared/console_xml_example" | grep -q "$work/shared-prefix/lib/libconsole_xml.so.2" \
    || { echo "the example does not use the installed shared library" >&2; exit 1; }
[ "$(run_example "$work/example-shared/console_xml_example")" = "$by_cmake" ] \
    || { echo "the example wrote other files with the shared library" >&2; exit 1; }
echo "the example runs against the installed shared library, with the same output"
