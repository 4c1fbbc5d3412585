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
# The programs of one Wine prefix share its C: drive, its temporary folder
# and onPC's ProgramData, so CTest's programs, run side by side, each take a
# prefix of BRANTEL_WINE_PREFIXES (booted ones, as windows-build.sh makes
# them) that no other program holds meanwhile: a lock on a file in it, held
# by this script alone (Wine's own processes do not inherit it).
#
# The tests' console stick must be a drive of its own: a fresh folder is
# mapped to a drive letter of this one program and removed after it. Each
# program claims the first free letter by making its link, which fails
# where another program's stands.
set -euo pipefail
if [ -n "${BRANTEL_WINE_PREFIXES:-}" ]; then
    taken=''
    for prefix in $BRANTEL_WINE_PREFIXES; do
        exec {prefix_lock}>"$prefix/.brantel-in-use"
        if flock -n "$prefix_lock"; then
            taken=$prefix
            break
        fi
        exec {prefix_lock}>&-
    done
    if [ -z "$taken" ]; then
        # CTest runs no more programs than there are prefixes; should one
        # still be busy, wait for it.
        read -r -a all <<<"$BRANTEL_WINE_PREFIXES"
        taken=${all[$(($$ % ${#all[@]}))]}
        exec {prefix_lock}>"$taken/.brantel-in-use"
        flock "$prefix_lock"
    fi
    export WINEPREFIX=$taken
fi
: "${WINEPREFIX:?WINEPREFIX must name a booted Wine prefix}"
stick=$(mktemp -d)
letter=''
trap 'rm -rf "$stick"; [ -z "$letter" ] || rm -f "$WINEPREFIX/dosdevices/$letter:"' EXIT
touch "$stick/brantel-test-stick"
for candidate in s t u v w x y r q p o n m l k j i h g f e; do
    # -T: a link that stands already is a failure, not a folder to link into.
    if ln -sT "$stick" "$WINEPREFIX/dosdevices/$candidate:" 2>/dev/null; then
        letter=$candidate
        break
    fi
done
[ -n "$letter" ] || { echo "no free drive letter for the test stick in $WINEPREFIX/dosdevices" >&2; exit 1; }
BRANTEL_TEST_STICK=$(tr 'a-z' 'A-Z' <<<"$letter"):
export BRANTEL_TEST_STICK
while IFS='=' read -r name value; do
    case "$name" in QT_*) export "WINE$name=$value" ;; esac
done < <(env | grep '^QT_' || true)
export WINEQT_FORCE_STDERR_LOGGING=1
# Wine's own errors of its address space, where a start can fail (wine64).
export WINEDEBUG=${WINEDEBUG:--all,err+virtual}
if [ -n "${prefix_lock:-}" ]; then
    "$(dirname "$0")/wine64" "$@" {prefix_lock}>&-
else
    "$(dirname "$0")/wine64" "$@"
fi
