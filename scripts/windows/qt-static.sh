#!/usr/bin/env bash
# Builds Qt 6's base module for Windows as static libraries, once, from
# Debian's own source package (qt6-base) with the MinGW-w64 cross compiler,
# into a cache outside the work tree; prints the installed prefix on the last
# line of its output.
#
# Static Qt links into one brantel.exe that runs from the stick without DLLs.
# A build takes 2 minutes on 15 cores and some 15 on two; the cache folder's name holds
# the Qt source version, the compiler version and a digest of the options, and
# a folder counts only once its ".complete" mark is written after installing.
#
# A Qt 6 cross build runs host tools of the very same version (moc, rcc, uic,
# the CMake automoc parser): Debian's own Qt 6 (qt6-base-dev-tools) is built
# from the same source package, so its tools serve, and only the Windows
# libraries are built here.
#
# Usage: scripts/windows/qt-static.sh       (BRANTEL_CACHE overrides the cache)
set -euo pipefail
# Everything but the prefix goes to standard error, the package installs too.
exec 3>&1 1>&2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../ensure-packages.sh"
. "$here/toolchain.sh"

# What Qt needs and what the tool uses: Core (with QXmlStreamReader), Gui,
# Widgets, Test, Network for the console's telnet remote (plain TCP: no TLS
# library), the windows and offscreen platforms. Everything else is left out.
# Qt 6.4 builds its DirectWrite 3 font database only together with Direct2D,
# yet its windows platform asks for it whenever DirectWrite 3 is there: both
# stay out (the font database the platform uses by default is GDI's, as with
# Qt 5).
host_cmake=/usr/lib/$(g++ -dumpmachine)/cmake
qt_options=(
    -static -static-runtime -release -opensource -confirm-license
    -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-vulkan -no-feature-direct2d -no-feature-directwrite3
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion
    -no-libjpeg -no-gif -no-ico
    -no-openssl -no-feature-sql -no-feature-xml -no-feature-concurrent -no-feature-dbus
    -no-feature-printsupport -no-feature-tabletevent
)

ensure_mingw_toolchain
ensure_packages dpkg-dev perl ninja-build cmake g++ qt6-base-dev qt6-base-dev-tools

# The host tools must be the same Qt as the source: the source is fetched
# at the host tools' version.
qt_source_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
compiler_version=$("$mingw_bin/x86_64-w64-mingw32-g++" -dumpfullversion)
options_digest=$(printf '%s\n' "${qt_options[@]}" | sha256sum | cut -c1-12)

prefix=$brantel_cache/qt6-${qt_source_version//[^A-Za-z0-9.+-]/_}-mingw-$compiler_version-static-$options_digest
if [ -f "$prefix/.complete" ]; then
    echo "$prefix" >&3
    exit 0
fi

work=$prefix.build
log=$prefix.log
ensure_debian_sources qt6-base "$qt_source_version" || {
    echo "Debian's archive offers no qt6-base source of version $qt_source_version, the version of its Qt 6" \
        "tools here: a cross build needs host tools of the same version" >&2
    exit 1
}
rm -rf "$prefix" "$work"
mkdir -p "$work"
started=$(date +%s)
echo "Building static Qt $qt_source_version for Windows once (2 minutes on 15 cores, some 15 on two); log: $log"
progress() {
    while sleep 120; do
        echo "  static Qt: $(( ($(date +%s) - started) / 60 )) min, $(find "$work" -name '*.obj' -o -name '*.o' 2>/dev/null | wc -l) objects compiled"
    done
}
progress & progress_pid=$!
trap 'kill $progress_pid 2>/dev/null || true' EXIT
{
    cd "$work"
    source_apt apt-get source -qq "qt6-base=$qt_source_version"
    cd qt6-base-*/
    # The compilers come from the toolchain file, the host tools from
    # Debian's Qt 6, whose CMake files live under the multiarch folder.
    PATH="$mingw_bin:$PATH" ./configure -prefix "$prefix" "${qt_options[@]}" -- \
        -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake"
    PATH="$mingw_bin:$PATH" cmake --build . --parallel "$(nproc)"
    PATH="$mingw_bin:$PATH" cmake --install .
} >"$log" 2>&1 || { echo "The static Qt build failed; the end of $log:"; tail -n 40 "$log"; exit 1; }
{
    echo "Qt $qt_source_version (Debian source package qt6-base), built by scripts/windows/qt-static.sh"
    echo "with Debian's Qt $qt_source_version host tools (qt6-base-dev-tools)"
    echo "with $("$mingw_bin/x86_64-w64-mingw32-g++" --version | sed -n 1p)"
    echo "configure options: ${qt_options[*]}"
} >"$prefix/BUILT-FROM.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "Static Qt ready after $(( ($(date +%s) - started) / 60 )) min: $(du -sh "$prefix" | cut -f1)"
echo "$prefix" >&3
