# Sourced by the set-up scripts: installs the Debian packages that are missing.
# Usage: ensure_packages package...
#        apt_get ARGUMENTS...   apt-get as root (through sudo when needed),
#                               waiting while another package manager runs

# A fresh machine often runs its own package updates at start-up and holds
# the package manager's locks for minutes. apt-get can wait for dpkg's locks
# itself (DPkg::Lock::Timeout), but not for the package lists' lock that an
# update takes, and with -qq it waits without a word; so every apt-get is
# retried while a lock is taken, up to BRANTEL_APT_WAIT seconds (15 minutes),
# with a line each minute saying that it waits and for whom.
apt_get() {
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to run apt-get $*" >&2; return 1; }
        sudo=(sudo)
    fi
    local limit=${BRANTEL_APT_WAIT:-900} started=$SECONDS said=-60 output status
    while :; do
        status=0
        output=$("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>&1) \
            || status=$?
        if [ "$status" -ne 0 ] && grep -E 'Could not get lock|Unable to (acquire|lock)' <<<"$output" >/dev/null \
            && [ $((SECONDS - started)) -lt "$limit" ]; then
            if [ $((SECONDS - said)) -ge 60 ]; then
                echo "Waiting for the package manager (up to $limit s): $(grep -m1 -E 'Could not get lock' <<<"$output" || sed -n 1p <<<"$output")"
                said=$SECONDS
            fi
            sleep 5
            continue
        fi
        [ -z "$output" ] || printf '%s\n' "$output"
        [ "$status" -eq 0 ] || echo "apt-get $* failed with exit status $status (see above)" >&2
        return "$status"
    done
}

ensure_packages() {
    local missing=() installed package
    # One query for all; no such package is an answer here ("not
    # installed"), not a failure.
    installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null | awk '$2 == "installed" { print $1 }' || true)
    for package in "$@"; do
        grep -q -x -F -- "$package" <<<"$installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# Debian's sources (`apt-get source`) through an apt of our own: the deb-src
# twin of each of the system's binary entries, in a sources list and package
# lists of our own in the cache. /etc/apt, the system's package lists and
# their locks stay as they are; no root is needed. Usage:
#   ensure_debian_sources package [version]   the lists fetched where they
#       lack that source (of that version)
#   source_apt apt-get|apt-cache ARGUMENTS...   that apt
source_apt() {
    local tool=$1 dir=$brantel_cache/debian-sources
    shift
    # The package caches are left out: apt would otherwise write its
    # system-wide ones from these lists. Downloads run as this user, not as
    # apt's sandbox user, which may not reach the cache.
    "$tool" -o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/sources.list.d" \
        -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" \
        -o "APT::Sandbox::User=$(id -un)" "$@"
}

# The deb-src twins of the system's entries, written afresh each time (the
# system's entries may have changed since) into the cache; the package lists
# are fetched only where they do not yet offer the source asked for.
ensure_debian_sources() {
    local package=$1 version=${2:-} dir=$brantel_cache/debian-sources list offered
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial"
    rm -f "$dir/sources.list.d/"*
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -e "$list" ] || continue
        sed -n '/^Types:/!{p;d}; s/^Types:.*/Types: deb-src/p' "$list" >"$dir/sources.list.d/${list##*/}"
    done
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n 's/^deb /deb-src /p' "$list"
    done >"$dir/sources.list"
    offered_source() {
        # sed reads the whole answer: apt-cache never writes into a closed pipe.
        offered=$(source_apt apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' || true)
        [ -n "$offered" ] && { [ -z "$version" ] || grep -q -x -F "$version" <<<"$offered"; }
    }
    offered_source && return 0
    echo "Fetching the lists of Debian's sources into $dir/lists"
    local started=$SECONDS status=0
    source_apt apt-get update -qq >"$dir/update.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "Fetching the lists of Debian's sources failed (exit status $status):" >&2
        cat "$dir/update.log" >&2
        return "$status"
    fi
    echo "  fetched in $((SECONDS - started)) s"
    offered_source || {
        echo "Debian's archive offers no source package $package${version:+ of version $version}" \
            "(it offers: ${offered:-none})" >&2
        return 1
    }
}

# What the set-up scripts build or fetch once per machine lives outside the
# work tree.
brantel_cache=${BRANTEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brantel}

# The packages that building and testing need.
build_packages=(g++ make cmake qt6-base-dev dpkg-dev python3 librsvg2-bin fonts-dejavu-core xvfb xauth xdotool openbox x11-utils libxml2-utils ccache)

# The packages that pressing the button on a virtual display needs.
display_packages=(xvfb xauth xdotool imagemagick xclip)

# pugixml's source from Debian's archive, unpacked once into the cache; the
# build compiles it itself (see scripts/pugixml-source.sh).
ensure_pugixml_source() {
    "$(dirname "${BASH_SOURCE[0]}")/pugixml-source.sh" >/dev/null
}
