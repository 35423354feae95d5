# Sourced by the scripts: installs the Debian packages that are missing, and nothing else, so a
# second run costs nothing. Works as root or through sudo.

ensure_packages() {
    local missing=()
    local package status
    for package in "$@"; do
        status=$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) ||
            status=""
        [ "$status" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    # Another apt run (an unattended upgrade, a second script) may hold the lock for a while.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait_for_lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_for_lock[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# installed_packages DPKG_DATABASE: name, version and architecture of every package installed in
# the system whose package database is DPKG_DATABASE (/var/lib/dpkg here, ROOT/var/lib/dpkg for a
# Debian root), one a line and sorted: read from the database itself, so that a record made from
# it names exactly what was there.
installed_packages() {
    dpkg-query --admindir="$1" --show \
        --showformat='${db:Status-Status} ${Package} ${Version} ${Architecture}\n' |
        awk '$1 == "installed" { print $2, $3, $4 }' | LC_ALL=C sort -u
}

# package_closure PACKAGES...: the same for PACKAGES and every package they depend on, as far as
# they are installed on this system: dependencies and pre-dependencies (every installed
# alternative, and what provides a virtual package), followed to the end; not recommendations.
# What a tool chain's output can depend on, for the records and for the cache keys of what it
# builds. A name's architecture qualifier (:any, :arm64) is not told apart.
package_closure() {
    local fields='${db:Status-Status}\t${Package}\t${Version}\t${Architecture}\t${Provides}'
    dpkg-query --show --showformat="$fields"'\t${Depends}, ${Pre-Depends}\n' |
        awk -F '\t' -v wanted="$*" '
            function names(list, into,    parts, i, name) {
                split(list, parts, / *[,|] */)
                for (i in parts) {
                    name = parts[i]
                    sub(/[ :].*/, "", name)
                    if (name != "") into[name] = 1
                }
            }
            $1 == "installed" {
                line[NR] = $2 " " $3 " " $4
                depends[NR] = $6
                holders[$2] = holders[$2] " " NR
                delete provided
                names($5, provided)
                for (name in provided) holders[name] = holders[name] " " NR
            }
            END {
                count = split(wanted, queue, " ")
                for (next_one = 1; next_one <= count; next_one++) {
                    name = queue[next_one]
                    sub(/:.*/, "", name)
                    if (name in seen) continue
                    seen[name] = 1
                    split(holders[name], ids, " ")
                    for (i in ids) {
                        if (ids[i] in listed) continue
                        listed[ids[i]] = 1
                        print line[ids[i]]
                        delete needed
                        names(depends[ids[i]], needed)
                        for (dependency in needed) queue[++count] = dependency
                    }
                }
            }' | LC_ALL=C sort -u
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

# What the Windows build needs (scripts/windows): the MinGW-w64 cross compilers with posix
# threads (not the -win32 ones, which lack std::mutex and would become the default compilers),
# what fetching and building Qt's source takes, NSIS for the installer, zip for the portable
# package, and Wine to run the result.
WINDOWS_BUILD_PACKAGES=(build-essential cmake g++-mingw-w64-x86-64-posix
    gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev xz-utils perl nsis zip)
WINDOWS_PACKAGES=("${WINDOWS_BUILD_PACKAGES[@]}" wine wine64)

# What its tests need beyond that: an X server for starting the installed program, Windows' Latin
# UI font and a Korean one, and the tools that look into the exe and the zip.
WINDOWS_TEST_PACKAGES=(xvfb xauth xdotool fonts-wine fonts-noto-cjk icoutils unzip)

# What the arm64 build puts in its Debian root (scripts/arm64): the cross compilers, Qt's arm64
# libraries with the host's moc beside them, make and CMake, qemu-user to run the tests, and what
# the install and package tests use (a Korean font for measuring the labels, the validators, the
# package tools and lintian).
ARM64_ROOT_PACKAGES=(crossbuild-essential-arm64 make cmake qtbase5-dev:arm64 qtbase5-dev-tools
    qemu-user-static fonts-noto-cjk desktop-file-utils appstream dpkg-dev file lintian)

# What the browser build needs in its Debian 13 root (scripts/web): emscripten, Debian's Qt 6 for
# the host tools of the same version, what fetching and building Qt's source takes, the Korean
# font and fontTools to cut it, zip, brotli for the sizes, and Chromium with node for the tests.
# The machine itself needs only debootstrap.
WEB_ROOT_PACKAGES=(emscripten qt6-base-dev qt6-base-dev-tools cmake ninja-build dpkg-dev xz-utils
    fonts-nanum python3-fonttools zip brotli nodejs chromium)
