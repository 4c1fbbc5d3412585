#!/usr/bin/env bash
# Packs the Windows stick bundle from a cross build:
#   BUILD/packages/brantel-VERSION-windows-x64.zip
# holding brantel.exe (static: it needs no DLL that Windows lacks), dialog.ui,
# GUIDE.txt, LICENSE and QT-LICENSE.txt (how the Qt inside was built, under
# the LGPLv3), the texts with Windows line ends.
# Usage: scripts/windows/pack-bundle.sh BUILD QT_PREFIX
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1
qt=$2
version=$(sed -n 's/^project(brantel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
staging=$build/packages/stick
zip_file=$build/packages/brantel-$version-windows-x64.zip
rm -rf "$staging" "$zip_file"
mkdir -p "$staging"

x86_64-w64-mingw32-strip -o "$staging/brantel.exe" "$build/app/brantel.exe"
# Windows ships these DLLs itself; anything else would have to travel along.
# Qt 6 adds some that every Windows 10 and 11 has: authz (file permissions),
# shcore (display scaling), secur32 and winhttp (Qt Network's sign-on and
# system proxy look-ups) and the api-ms-win-core API sets, which are no
# files of their own but names the system's loader resolves.
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|imm32|winmm|ws2_32|iphlpapi|version|userenv|netapi32|uxtheme|dwmapi|wtsapi32|msvcrt|comdlg32|shlwapi|setupapi|winspool\.drv|mpr|crypt32|rpcrt4|comctl32|d3d9|d3d11|dxgi|authz|shcore|secur32|winhttp|api-ms-win-core-[a-z0-9-]+)(\.dll)?$'
imported=$(x86_64-w64-mingw32-objdump -p "$staging/brantel.exe" | sed -n 's/^\s*DLL Name: //p')
foreign=$(tr 'A-Z' 'a-z' <<<"$imported" | grep -Ev "$system_dlls" || true)
if [ -n "$foreign" ]; then
    echo "brantel.exe needs DLLs that Windows does not ship: $foreign" >&2
    exit 1
fi

crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
cp app/window/dialog.ui "$staging/dialog.ui"
crlf packaging/GUIDE.txt "$staging/GUIDE.txt"
crlf LICENSE "$staging/LICENSE.txt"
{
    cat <<NOTICE
brantel.exe contains the Qt toolkit, linked statically. Qt is copyright
The Qt Company Ltd. and other contributors, and is used here under the GNU
Lesser General Public License version 3 (LGPLv3), whose text follows below;
it builds on the GNU General Public License version 3 in LICENSE.txt.

Which Qt, and how it was built:
$(sed 's/^/  /' "$qt/BUILT-FROM.txt")

The Qt source is Debian's source package qt6-base of that
version ("apt-get source qt6-base" on Debian 12, or
https://sources.debian.org/src/qt6-base/). The source of
brantel itself is under the GPL-3.0-or-later (LICENSE.txt), so you may
rebuild brantel.exe against a changed Qt: the project's
scripts/windows-build.sh does exactly that from the sources above.

================================================================================

NOTICE
    cat /usr/share/common-licenses/LGPL-3
} >"$staging/QT-LICENSE.txt.lf"
crlf "$staging/QT-LICENSE.txt.lf" "$staging/QT-LICENSE.txt"
rm "$staging/QT-LICENSE.txt.lf"

# The same bytes for the same build: no extra fields, a fixed order, and the
# time of the last commit on every file.
touch -d "@$(git log -1 --format=%ct 2>/dev/null || date +%s)" "$staging"/*
(cd "$staging" && zip -q -X -D "$OLDPWD/$zip_file" brantel.exe dialog.ui GUIDE.txt LICENSE.txt QT-LICENSE.txt)
echo "Windows stick bundle: $zip_file ($(du -h "$zip_file" | cut -f1)); brantel.exe imports: $(tr '\n' ' ' <<<"$imported")"
