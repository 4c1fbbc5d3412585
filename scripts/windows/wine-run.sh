#!/usr/bin/env bash
# Runs a Windows program under Wine as CTest's emulator or by hand:
#   scripts/windows/wine-run.sh PROGRAM.exe [arguments...]
# WINEPREFIX must name a prefix that is already booted (windows-build.sh
# makes a fresh one for each run).
#
# Wine keeps variables starting with QT_ for itself and hands them to the
# program only when spelled WINEQT_..., so Qt's settings are passed that way;
# QtTest writes to the debugger channel on Windows unless told otherwise.
#
# The tests' console stick must be a drive of its own: a fresh folder is
# mapped as S: for this one program (runs are serial) and removed after it.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
stick=$(mktemp -d)
trap 'rm -rf "$stick"' EXIT
touch "$stick/brantel-test-stick"
ln -sfn "$stick" "$WINEPREFIX/dosdevices/s:"
export BRANTEL_TEST_STICK=S:
while IFS='=' read -r name value; do
    case "$name" in QT_*) export "WINE$name=$value" ;; esac
done < <(env | grep '^QT_' || true)
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEDEBUG=${WINEDEBUG:--all}
/usr/lib/wine/wine64 "$@"
