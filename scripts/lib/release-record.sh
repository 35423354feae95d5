# Sourced by the target driver (scripts/lib/targets.sh): the parts of the release record, what
# decides the bytes of each package: the tools that built it, and the state and the packages of
# the system it was built in.

# build_tools DIR: the C++ compiler and the linker that built the CMake build folder DIR, each
# with the file it is and its package as this system has them.
build_tools() {
    local compiler linker
    compiler=$(build_compiler "$1")
    linker=$("$compiler" -print-prog-name=ld)
    tool_package "C++ compiler" "$compiler"
    tool_package "linker" "$linker"
}

# build_compiler DIR: the C++ compiler that built the CMake build folder DIR, the one CMake found
# and uses (a compiler that a toolchain file names is not in the cache).
build_compiler() {
    local compiler
    compiler=$(sed -n -E 's/^set\(CMAKE_CXX_COMPILER "(.+)"\)$/\1/p' \
        "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake)
    compiler=${compiler%%$'\n'*}
    if [ -z "$compiler" ]; then
        echo "$1 names no C++ compiler" >&2
        return 1
    fi
    echo "$compiler"
}

# tool_package WHAT PROGRAM: "WHAT FILE: PACKAGE VERSION ARCHITECTURE" for the file PROGRAM is
# (after every symbolic link) and the package that holds it.
tool_package() {
    local file listing package
    file=$(realpath "$(command -v "$2")")
    # dpkg-query fails for a file of no package, which is told below.
    listing=$(dpkg-query --search "$file" 2>/dev/null) || listing=""
    package=$(awk '!/^diversion / { sub(/: .*/, ""); print; exit }' <<<"$listing")
    if [ -n "$package" ]; then
        echo "$1 $file: $(dpkg-query --show \
            --showformat='${Package} ${Version} ${Architecture}' "$package")"
    else
        echo "$1 $file: in no package"
    fi
}

# archive_dates LISTS: for each suite of Debian's archive whose index apt keeps in LISTS, the
# time of the archive state it was read from (the Date of its signed InRelease file). A third
# party's index is left out, whatever codename it gives.
archive_dates() {
    local file
    for file in "$1"/*_InRelease; do
        [ -f "$file" ] || continue
        awk -v origins="^($DEBIAN_ARCHIVE_ORIGINS)\$" '
            /^Origin:/ { sub(/^Origin: */, ""); debian = $0 ~ origins }
            /^Codename:/ { codename = $2 } /^Date:/ { sub(/^Date: */, ""); date = $0 }
            /^-----BEGIN PGP SIGNATURE/ { exit }
            END { if (debian) print "  " codename ": " date }' "$file"
    done | LC_ALL=C sort -u
}

# root_record: the archive state and every package of the Debian root $DEBIAN_ROOT_DIR, read from
# it.
root_record() {
    echo "The Debian root $(basename "$DEBIAN_ROOT_DIR") (scripts/lib/debian-roots.sh):"
    echo "Debian archive state of its package lists:"
    archive_dates "$DEBIAN_ROOT_DIR/var/lib/apt/lists"
    echo "Debian packages, all that it holds:"
    installed_packages "$DEBIAN_ROOT_DIR/var/lib/dpkg"
}

# release_record BUILDS: the record of the inputs that decide the bytes, from what the builds
# left in BUILDS (target_release in scripts/lib/targets.sh).
release_record() {
    local builds=$1 changes system
    changes=$(git status --porcelain --untracked-files=no)
    echo "statcalc $(release_version): what decides the bytes of this release"
    echo
    echo "Commit:            $(git rev-parse HEAD)"
    if [ -z "$changes" ]; then
        echo "Working tree:      clean"
    else
        echo "Working tree:      UNCOMMITTED CHANGES, sha256 of git diff HEAD:" \
            "$(git diff --binary HEAD | sha256sum | cut -d ' ' -f 1)"
        mapfile -t changes <<<"$changes"
        printf '                   %s\n' "${changes[@]}"
    fi
    echo "SOURCE_DATE_EPOCH: $SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S') UTC, the commit's time)"
    echo "Command:           targets/release/build"
    echo
    echo "Built where and with what:"
    cat "$builds"/*.built
    echo
    echo "This machine, $(. /etc/os-release && echo "$PRETTY_NAME"), $(dpkg --print-architecture):"
    echo "Debian archive state of its package lists:"
    archive_dates /var/lib/apt/lists
    cat "$builds"/*.machine
    for system in "$builds"/*.system; do
        echo
        cat "$system"
    done
}
