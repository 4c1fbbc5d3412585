#!/usr/bin/env bash
# Unpacks pugixml's source from Debian's source package, once, into the cache
# outside the work tree, and points $cache/pugixml at it; prints that folder.
#
# The exports are read with pugixml in its compact mode, which keeps a parsed
# document in less than half the memory of the default build (a hundred
# thousand fixtures' export of 26 MB then takes 36 MB rather than 80 MB while
# it is read) at the same speed. Debian builds its library in the default
# mode, so the tool compiles pugixml's one source file itself, on Linux and
# for Windows alike. CMake looks for it at $cache/pugixml unless
# BRANTEL_PUGIXML_SOURCE says otherwise.
#
# Usage: scripts/pugixml-source.sh     (BRANTEL_CACHE overrides the cache)
set -euo pipefail
exec 3>&1 1>&2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/ensure-packages.sh"

link=$brantel_cache/pugixml
if [ -f "$link/.complete" ] && [ -f "$link/src/pugixml.cpp" ]; then
    echo "$link" >&3
    exit 0
fi
ensure_packages dpkg-dev
ensure_debian_sources pugixml
version=$(apt-cache showsrc pugixml | sed -n 's/^Version: //p' | sort -V | tail -n 1)
folder=$brantel_cache/pugixml-${version//[^A-Za-z0-9.+-]/_}
if [ ! -f "$folder/.complete" ]; then
    work=$folder.fetch
    rm -rf "$folder" "$work"
    mkdir -p "$work"
    # dpkg-source unpacks and applies Debian's patches; nothing is built.
    (cd "$work" && apt-get source -qq "pugixml=$version") >"$work.log" 2>&1 \
        || { echo "Fetching pugixml's source failed:"; tail -n 20 "$work.log"; exit 1; }
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'pugixml-*' -print -quit)
    [ -f "$unpacked/src/pugixml.cpp" ] || { echo "pugixml's source package holds no src/pugixml.cpp"; exit 1; }
    mv "$unpacked" "$folder"
    echo "pugixml $version (Debian source package pugixml), unpacked by scripts/pugixml-source.sh" >"$folder/BUILT-FROM.txt"
    touch "$folder/.complete"
    rm -rf "$work" "$work.log"
fi
ln -sfn "$folder" "$link"
echo "$link" >&3
