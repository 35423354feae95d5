# Sourced by targets/release/build: the packages of the release, each built where its inputs are fixed,
# and the record of what decides their bytes. Each build leaves beside its folder DIR what the
# record needs of it: DIR.built, the files it made, where and with which compiler and linker, and
# for the system it was built in a ROOT.system file (this machine's is machine.system) with the
# state of its Debian archive and its packages.

# The Debian 12 roots the Linux packages are built in, by architecture, with what each holds: the
# amd64 package's own, and the arm64 one of targets/arm64/build.
declare -A RELEASE_ROOT_PACKAGES=([amd64]="${DEB_PACKAGES[*]}"
    [arm64]="${ARM64_ROOT_PACKAGES[*]}")

# release_version: the project's version, from the project() call of CMakeLists.txt.
release_version() {
    sed -n -E 's/^[[:space:]]+VERSION ([0-9][0-9.]*)$/\1/p' CMakeLists.txt | head -n 1
}

# release_deb ARCH DIR [CMAKE_OPTIONS...]: statcalc_<version>_<ARCH>.deb, built in DIR inside the
# Debian 12 root of that architecture, so that its bytes follow the root's packages and not the
# day this machine was last updated. A command there sees only the environment it is given, so
# the commit's time is handed in.
release_deb() {
    local arch=$1 dir=$2 packages
    shift 2
    read -r -a packages <<<"${RELEASE_ROOT_PACKAGES[$arch]}"
    debian_root bookworm "$arch" "${packages[@]}"
    in_debian_root '. targets/linux/packages.sh && . scripts/lib/build.sh &&
        . targets/release/record.sh
        export SOURCE_DATE_EPOCH=$1
        dir=$2
        shift 2
        deb_package "$dir" -DBUILD_TESTING=OFF "$@"
        build_tools "$dir" >"$dir.tools"' "$SOURCE_DATE_EPOCH" "$dir" "$@"
    built_record "$dir" "statcalc_$(release_version)_$arch.deb" \
        "in the Debian root $(basename "$DEBIAN_ROOT_DIR")"
    root_record >"$(dirname "$dir")/$(basename "$DEBIAN_ROOT_DIR").system"
}

# release_windows DIR: the Windows zip and installer, built in DIR by targets/windows/build on this
# machine with the Windows Qt.
release_windows() {
    local dir=$1 qt_prefix version qt
    targets/windows/build "$dir" -DBUILD_TESTING=OFF
    {
        build_tools "$dir"
        tool_package "installer compiler" makensis
    } >"$dir.tools"
    qt_prefix=$(sed -n 's/^STATCALC_QT_PREFIX:[A-Z]*=//p' "$dir/CMakeCache.txt")
    version=$(release_version)
    qt="$(cat "$qt_prefix/source-package") (cache key $(basename "$qt_prefix"))"
    built_record "$dir" "statcalc-$version-win64.zip, statcalc-$version-win64-setup.exe" \
        "on this machine, with the Windows Qt $qt"
    {
        machine_record
        echo
        echo "The Windows Qt's cache key covers the configure options of targets/windows/qt.sh and"
        echo "these packages (its compiler's, with all they depend on):"
        package_closure "${WINDOWS_COMPILER_PACKAGES[@]}"
    } >"$(dirname "$dir")/machine.system"
}

# release_web DIR: statcalc-<version>-web.zip, built without the tests by targets/web/build in DIR
# on this machine with Debian's emscripten; the script takes the commit's time from the checkout.
release_web() {
    local dir=$1
    targets/web/build "$dir" -DBUILD_TESTING=OFF
    build_tools "$dir" >"$dir.tools"
    built_record "$dir" "statcalc-$(release_version)-web.zip" "on this machine, with Debian's emscripten"
    machine_record >"$(dirname "$dir")/machine.system"
}

# build_tools DIR: the C++ compiler and the linker that built the CMake build folder DIR, each
# with the file it is and its package as this system has them; for emscripten also the clang and
# wasm-ld it drives. The compiler is the one CMake found and uses (a compiler that a toolchain
# file names is not in the cache).
build_tools() {
    local compiler llvm
    compiler=$(sed -n -E 's/^set\(CMAKE_CXX_COMPILER "(.+)"\)$/\1/p' \
        "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake | head -n 1)
    [ -n "$compiler" ] || { echo "$1 names no C++ compiler" >&2; return 1; }
    tool_package "C++ compiler" "$compiler"
    case $(basename "$compiler") in
    em++*)
        # Debian's emscripten names LLVM's tools with their version (clang++-19, wasm-ld-19).
        llvm=$(em-config LLVM_ROOT)
        tool_package "  driving" "$llvm/clang++$(emscripten_version_suffix CLANG_ADD_VERSION)"
        tool_package "linker" "$llvm/wasm-ld$(emscripten_version_suffix LLVM_ADD_VERSION)"
        ;;
    *) tool_package "linker" "$("$compiler" -print-prog-name=ld)" ;;
    esac
}

# emscripten_version_suffix SETTING: "-VERSION" when emscripten's configuration sets SETTING to a
# version, else nothing.
emscripten_version_suffix() {
    local version
    version=$(em-config "$1" 2>/dev/null) || true
    [[ ! $version =~ ^[0-9]+$ ]] || echo "-$version"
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

# built_record DIR FILES WHERE: DIR.built, the files DIR made, where, and the tools of DIR.tools.
built_record() {
    {
        echo "$2: $3"
        sed 's/^/  /' "$1.tools"
    } >"$1.built"
    rm "$1.tools"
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

# machine_record: this machine's archive state and the packages that the Windows and the browser
# builds use, with all they depend on.
machine_record() {
    echo "This machine, $(. /etc/os-release && echo "$PRETTY_NAME"), $(dpkg --print-architecture):"
    echo "Debian archive state of its package lists:"
    archive_dates /var/lib/apt/lists
    echo "Debian packages of the Windows build (targets/windows/packages.sh), with all they depend on:"
    package_closure "${WINDOWS_BUILD_PACKAGES[@]}"
    echo "Debian packages of the browser build (targets/web/packages.sh), with all they depend on:"
    package_closure "${WEB_COMPILER_PACKAGES[@]}"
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

# release_record BUILDS: the record of the inputs that decide the bytes, from what the builds left
# in BUILDS.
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
        sed 's/^/                   /' <<<"$changes"
    fi
    echo "SOURCE_DATE_EPOCH: $SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S') UTC, the commit's time)"
    echo "Command:           targets/release/build"
    echo
    echo "Built where and with what:"
    cat "$builds"/*.built
    for system in "$builds"/machine.system "$builds"/*-*.system; do
        echo
        cat "$system"
    done
}
