# Sourced by the Windows stage's scripts: the steps that set up Wine itself
# (booting a prefix, its registry), each run so that it cannot race a
# wineserver going down, and so that a failure says why.
#
#   wine_down   ends the prefix's wineserver and waits until it is gone: the
#       next Wine program starts a fresh one, which reads the registry as
#       the last one saved it on its way down.
#   wine_step NAME COMMAND...   runs a Wine COMMAND with Wine's own errors
#       logged (WINEDEBUG=err+all); when it fails, prints the step, the
#       command, its exit status, what Wine said (or that it said nothing)
#       and the prefix's wineserver and desktop processes at that moment.
#   wine_registry NAME FILE   imports the .reg FILE into the prefix, on a
#       virtual display of its own, with the wineserver down before and
#       after: one program for all of a configuration's values. Wine starts
#       its desktop process (explorer.exe /desktop) for any program, reg.exe
#       too; where the registry names a desktop of its own ("Wine's own
#       desktop"), that process needs a display to draw it on, and without
#       one it fails ("The explorer process failed to start").
# WINEPREFIX must name the prefix; wine_registry needs virtual-display.sh
# sourced. Every Wine program starts through scripts/windows/wine64 ($wine64).

wine_bin=/usr/lib/wine
# Every Wine program starts through this (its comment says why).
wine64=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine64

wine_down() {
    "$wine_bin/wineserver" -k 2>/dev/null || true
    "$wine_bin/wineserver" -w
}

# The prefix's Wine processes, for a failure's message.
wine_processes() {
    local found
    found=$(ps -eo pid,etime,args | grep -E '[w]ineserver|[e]xplorer\.exe|[s]ervices\.exe' || true)
    if [ -n "$found" ]; then
        echo "  Wine's processes on this machine then (a wineserver was up):"
        sed 's/^/    /' <<<"$found"
    else
        echo "  No wineserver was up on this machine then."
    fi
}

wine_step() {
    local name=$1 log status=0
    shift
    log=$(mktemp "${TMPDIR:-/tmp}/brantel-wine-step.XXXXXX")
    WINEDEBUG=err+all "$@" >"$log" 2>&1 </dev/null || status=$?
    if [ "$status" -ne 0 ]; then
        {
            echo "FAILED: $name (exit status $status)"
            echo "  the command: $*"
            echo "  WINEPREFIX: $WINEPREFIX"
            if [ -s "$log" ]; then
                echo "  what Wine said (the end):"
                tail -n 40 "$log" | sed 's/^/    /'
            else
                echo "  Wine said nothing, its errors logged."
            fi
            wine_processes
        } >&2
    fi
    rm -f "$log"
    return "$status"
}

wine_registry() {
    local name=$1 file=$2
    # reg.exe takes a Windows path: Z: is the root of this file system.
    local windows_path="Z:${file//\//\\}"
    wine_down
    wine_step "$name" on_virtual_display "-screen 0 1024x768x24" bash -c \
        '"$0" reg import "$2"; status=$?; "$1/wineserver" -k 2>/dev/null; "$1/wineserver" -w; exit $status' \
        "$wine64" "$wine_bin" "$windows_path"
}
