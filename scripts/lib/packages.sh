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

# What fuzzing needs: clang with its sanitizer and libFuzzer runtime. The unversioned names follow
# each Debian release's default clang.
FUZZ_PACKAGES=(clang libclang-rt-dev)

# What the tests need beyond that: Korean glyphs for measuring the labels, the validators of the
# desktop entry and metainfo, the package tools and lintian, the icon and Windows resource tools,
# and what fuzzing needs.
TEST_PACKAGES=(fonts-noto-cjk desktop-file-utils appstream dpkg-dev file lintian icoutils
    binutils-mingw-w64-x86-64 "${FUZZ_PACKAGES[@]}")
