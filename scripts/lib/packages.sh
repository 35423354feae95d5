# Sourced by the scripts: installs the Debian packages that are missing, and nothing else, so a
# second run costs nothing. Works as root or through sudo.

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null |
            grep -qx installed || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# What building the calculator needs.
BUILD_PACKAGES=(build-essential cmake qtbase5-dev)

# What the tests need beyond that: Korean glyphs for measuring the labels, the validators of the
# desktop entry and metainfo, the package tools, the icon and Windows resource tools, and clang
# with its sanitizer and libFuzzer runtime.
TEST_PACKAGES=(fonts-noto-cjk desktop-file-utils appstream dpkg-dev file icoutils
    binutils-mingw-w64-x86-64 clang libclang-rt-14-dev)
