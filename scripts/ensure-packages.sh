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
    local missing=()
    local package
    for package in "$@"; do
        # No such package is an answer here ("not installed"), not a failure.
        if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)" != "install ok installed" ]; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# Debian's archive must offer the sources of `package`: where it does not yet,
# a deb-src twin of each binary entry is added. The whole answer is read
# before it is searched: grep -q would stop at the first match and leave
# apt-cache writing into a closed pipe.
ensure_debian_sources() {
    local package=$1 sources list
    sources=$(apt-cache showsrc "$package" 2>&1 || true)
    grep -q '^Version:' <<<"$sources" && return 0
    echo "Adding deb-src entries for Debian's archive"
    as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -e "$list" ] || continue
        case "$list" in *-deb-src.sources) continue ;; esac
        sed -n '/^Types:/!{p;d}; s/^Types:.*/Types: deb-src/p' "$list" \
            | as_root tee "${list%.sources}-deb-src.sources" >/dev/null
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
            | as_root tee /etc/apt/sources.list.d/brantel-deb-src.list >/dev/null
    fi
    apt_get update -qq
}

# What the set-up scripts build or fetch once per machine lives outside the
# work tree.
brantel_cache=${BRANTEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brantel}

# The packages that building and testing need.
build_packages=(g++ make cmake qt6-base-dev dpkg-dev python3 librsvg2-bin fonts-dejavu-core xvfb xauth xdotool openbox x11-utils libxml2-utils)

# The packages that pressing the button on a virtual display needs.
display_packages=(xvfb xauth xdotool imagemagick xclip)

# pugixml's source from Debian's archive, unpacked once into the cache; the
# build compiles it itself (see scripts/pugixml-source.sh).
ensure_pugixml_source() {
    "$(dirname "${BASH_SOURCE[0]}")/pugixml-source.sh" >/dev/null
}
