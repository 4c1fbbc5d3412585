# Sourced by the set-up scripts: installs the Debian packages that are missing.
# Usage: ensure_packages package...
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

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The packages that building and testing need.
build_packages=(g++ make cmake qtbase5-dev python3 librsvg2-bin)

# The packages that pressing the button on a virtual display needs.
display_packages=(xvfb xauth xdotool imagemagick xclip tesseract-ocr tesseract-ocr-eng)
