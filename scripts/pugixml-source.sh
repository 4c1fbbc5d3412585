#!/usr/bin/env bash
# Unpacks pugixml's source from Debian's source package, once, into the cache
# outside the work tree, checks it, and points $cache/pugixml at it; prints
# that folder.
#
# The exports are read with pugixml in its compact mode, which keeps a parsed
# document in less than half the memory of the default build (a hundred
# thousand fixtures' export of 26 MB then takes 36 MB rather than 80 MB while
# it is read) at the same speed. Debian builds its library in the default
# mode, so the tool compiles pugixml's one source file itself, on Linux and
# for Windows alike (BRANTEL_PUGIXML=compact). CMake looks for it at
# $cache/pugixml unless BRANTEL_PUGIXML_SOURCE says otherwise.
#
# The version is pinned: the one the tool was measured with (the README's
# figures), its files checked against their digests after Debian's patches,
# whether just unpacked or found in the cache. A newer pugixml is a change of
# its own: measured, then pinned here.
#
# Usage: scripts/pugixml-source.sh     (BRANTEL_CACHE overrides the cache)
set -euo pipefail
exec 3>&1 1>&2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ensure-packages.sh"

version=1.13-0.2
digests="69bed7202bdd4d2159df86f6a6d2d7747e2d54250e95099e5af38694a82c9f7c  src/pugixml.cpp
10c3d19b5bea9b974fdbc2d439732437fd06bf855156ef87d2cece9191e696c1  src/pugixml.hpp
54a6fa9155157822873d14a0f88b16e330152fb1e04076349652ea988b82443a  src/pugiconfig.hpp"

link=$brantel_cache/pugixml
folder=$brantel_cache/pugixml-$version
check() {
    (cd "$1" && sha256sum --check --quiet --strict <<<"$digests") \
        || { echo "pugixml's source in $1 is not pugixml $version as pinned in $0"; return 1; }
}

if [ ! -f "$folder/.complete" ]; then
    ensure_packages dpkg-dev
    ensure_debian_sources pugixml "$version"
    work=$folder.fetch
    rm -rf "$folder" "$work"
    mkdir -p "$work"
    # dpkg-source unpacks and applies Debian's patches; nothing is built.
    (cd "$work" && source_apt apt-get source -qq "pugixml=$version") >"$work.log" 2>&1 \
        || { echo "Fetching pugixml $version's source failed:"; tail -n 20 "$work.log"; exit 1; }
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'pugixml-*' -print -quit)
    [ -n "$unpacked" ] || { echo "pugixml's source package unpacked no folder"; exit 1; }
    check "$unpacked"
    mv "$unpacked" "$folder"
    echo "pugixml $version (Debian source package pugixml), unpacked by scripts/pugixml-source.sh" >"$folder/BUILT-FROM.txt"
    touch "$folder/.complete"
    rm -rf "$work" "$work.log"
fi
check "$folder"
ln -sfn "$folder" "$link"
echo "$link" >&3
