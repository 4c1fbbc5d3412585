#!/usr/bin/env bash
# The console XML library as its users get it, from console_xml/ alone:
#   1. a static build with Qt out of reach (find_package(Qt6) disabled; no Qt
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
. scripts/steps.sh
ensure_packages "${build_packages[@]}" pkg-config binutils
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Static build without Qt"
# Both logs are kept: the configuration's notes are shown, the build's
# commands searched for Qt.
cmake -S console_xml -B "$work/static" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$work/static-configure.log" 2>&1 \
    || { echo "FAILED: configuring the static build; its output:" >&2; cat "$work/static-configure.log" >&2; exit 1; }
grep -E 'console_xml:' "$work/static-configure.log" || true
cmake --build "$work/static" --parallel "$jobs" -- VERBOSE=1 >"$work/static-build.log" 2>&1 \
    || { echo "FAILED: building the static library; the end of its output:" >&2; tail -n 60 "$work/static-build.log" >&2; exit 1; }
if grep -i -E 'qt5|qt6|qtcore|qttest' "$work/static/compile_commands.json" "$work/static-build.log"; then
    echo "the standalone library build reached for Qt" >&2
    exit 1
fi
symbols=$(nm -C "$work/static/libconsole_xml.a")
if grep -E ' U (Q[A-Z]|qt_)' <<<"$symbols"; then
    echo "the standalone library refers to Qt symbols" >&2
    exit 1
fi
echo "no Qt in any compile or link command, and no Qt symbol in libconsole_xml.a"
quietly "installing the static build" cmake --install "$work/static" --prefix "$work/static-prefix"
echo "installed:"
(cd "$work/static-prefix" && find . -type f | sort | sed 's|^\./|  |')

# The folder of the installed pkg-config file below PREFIX: lib/pkgconfig, or
# the multiarch lib/<triplet>/pkgconfig on Debian.
pc_dir() {
    local found
    found=$(find "$1/lib" -name console_xml.pc)
    [ -n "$found" ] || { echo "no console_xml.pc installed below $1/lib" >&2; return 1; }
    dirname "$found"
}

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
quietly "configuring the example (static)" cmake -S examples/library -B "$work/example" -DCMAKE_PREFIX_PATH="$work/static-prefix"
quietly "building the example (static)" cmake --build "$work/example"
by_cmake=$(run_example "$work/example/console_xml_example")
expect_example_output "$by_cmake"
echo "$by_cmake"
# shellcheck disable=SC2046 # pkg-config's words are meant to be split
c++ -std=c++17 -o "$work/example-pkg-config" examples/library/main.cpp \
    $(PKG_CONFIG_PATH="$(pc_dir "$work/static-prefix")" pkg-config --cflags --libs console_xml)
by_pkg_config=$(run_example "$work/example-pkg-config")
[ "$by_pkg_config" = "$by_cmake" ] || { echo "the pkg-config build wrote other files" >&2; exit 1; }
echo "through pkg-config: the same output"

echo "== Shared build"
quietly "configuring the shared build" cmake -S console_xml -B "$work/shared" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON
quietly "building the shared library" cmake --build "$work/shared" --parallel "$jobs"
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
quietly "installing the shared build" cmake --install "$work/shared" --prefix "$work/shared-prefix"
quietly "configuring the example (shared)" cmake -S examples/library -B "$work/example-shared" -DCMAKE_PREFIX_PATH="$work/shared-prefix"
quietly "building the example (shared)" cmake --build "$work/example-shared"
# ldd's whole answer is read first: grep -q stops at its first match, and
# under pipefail an ldd still writing would fail the check.
linked=$(ldd "$work/example-shared/console_xml_example")
shared_library=$(find "$work/shared-prefix/lib" -name libconsole_xml.so.2)
grep -q -F "$shared_library" <<<"$linked" \
    || { echo "the example does not use the installed shared library $shared_library:" >&2; echo "$linked" >&2; exit 1; }
[ "$(run_example "$work/example-shared/console_xml_example")" = "$by_cmake" ] \
    || { echo "the example wrote other files with the shared library" >&2; exit 1; }
echo "the example runs against the installed shared library, with the same output"
