# Sourced by scripts/release: the Linux packages, and the record of what decides the release's
# bytes.

# What building the Debian package needs beyond the calculator's own dependencies: CPack works out
# the package's dependencies with dpkg-shlibdeps, and only when `file` is there to tell it which
# files are programs.
RELEASE_DEB_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev file)

# The Debian packages whose versions decide the bytes of some package of the release: compilers,
# linkers, headers and libraries, the Qt the Linux program links, the packaging tools, and the
# libraries whose symbol files give the Linux package's dependencies their versions. The Qt that
# the Windows program links is recorded by its source package.
RELEASE_RECORDED_PACKAGES=(
    # The Linux program and its package
    gcc-12 g++-12 cpp-12 libgcc-12-dev libstdc++-12-dev libc6-dev binutils
    binutils-x86-64-linux-gnu qtbase5-dev qtbase5-dev-tools libqt5core5a libqt5gui5
    libqt5widgets5 libc6 libgcc-s1 libstdc++6 cmake cmake-data libarchive13 dpkg dpkg-dev gzip
    # The Windows program, its zip and its installer
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix gcc-mingw-w64-base
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev mingw-w64-common nsis nsis-common zip)

# release_version: the project's version, from the project() call of CMakeLists.txt.
release_version() {
    sed -n -E 's/^[[:space:]]+VERSION ([0-9][0-9.]*)$/\1/p' CMakeLists.txt | head -n 1
}

# The same for the arm64 package, as its Debian root has them.
RELEASE_ARM64_RECORDED_PACKAGES=(
    gcc-12-aarch64-linux-gnu g++-12-aarch64-linux-gnu cpp-12-aarch64-linux-gnu
    binutils-aarch64-linux-gnu libc6-dev-arm64-cross libc6-arm64-cross libgcc-12-dev-arm64-cross
    libstdc++-12-dev-arm64-cross qtbase5-dev:arm64 qtbase5-dev-tools libqt5core5a:arm64
    libqt5gui5:arm64 libqt5widgets5:arm64 libc6:arm64 libgcc-s1:arm64 libstdc++6:arm64 cmake
    cmake-data libarchive13 dpkg dpkg-dev gzip)

# deb_package DIR [CMAKE_OPTIONS...]: builds DIR without the tests and packs the Debian package
# there. CPack takes the modes of the archive's members and of the package's top folder from the
# umask.
deb_package() {
    local dir=$1
    shift
    build_into "$dir" all -DBUILD_TESTING=OFF "$@"
    (umask 022 && cd "$dir" && cpack -G DEB)
}

# release_deb DIR: statcalc_<version>_amd64.deb, built in DIR.
release_deb() {
    ensure_packages "${RELEASE_DEB_PACKAGES[@]}"
    deb_package "$1"
}

# release_arm64 DIR: statcalc_<version>_arm64.deb, cross-built in DIR inside the Debian root that
# scripts/arm64 uses. A command there sees only the environment it is given, so the commit's time
# is handed in. The root's package versions go into DIR.record for the release's record.
release_arm64() {
    local dir=$1
    debian_root bookworm arm64 "${ARM64_ROOT_PACKAGES[@]}"
    in_debian_root '. scripts/lib/packages.sh && . scripts/lib/build.sh && . scripts/lib/release.sh
        export SOURCE_DATE_EPOCH=$1
        deb_package "$2" -DCMAKE_TOOLCHAIN_FILE=cmake/Arm64Toolchain.cmake' \
        "$SOURCE_DATE_EPOCH" "$dir"
    {
        echo "Debian packages of the arm64 build, in its Debian root ($(basename "$DEBIAN_ROOT")):"
        recorded_packages "$DEBIAN_ROOT/var/lib/dpkg" "${RELEASE_ARM64_RECORDED_PACKAGES[@]}"
    } >"$dir.record"
}

# The packages of the web build's Debian root that decide its bytes.
RELEASE_WEB_RECORDED_PACKAGES=(emscripten binaryen qt6-base-dev qt6-base-dev-tools cmake ninja-build
    fonts-nanum python3-fonttools zip)

# release_web DIR: statcalc-<version>-web.zip, built without the tests by scripts/web in DIR inside
# its Debian root, which takes the commit's time from the checkout. The root's package versions and
# the browser Qt go into DIR.record for the release's record.
release_web() {
    local dir=$1 qt
    scripts/web "$dir" -DBUILD_TESTING=OFF
    debian_root trixie web
    qt=$(sed -n -E 's|^Qt6_DIR:PATH=/cache/([^/]+)/.*|\1|p' "$dir/CMakeCache.txt")
    {
        echo "Debian packages of the web build, in its Debian root ($(basename "$DEBIAN_ROOT")), and its Qt $qt:"
        recorded_packages "$DEBIAN_ROOT/var/lib/dpkg" "${RELEASE_WEB_RECORDED_PACKAGES[@]}"
    } >"$dir.record"
}

# recorded_packages DPKG_DATABASE PACKAGES...: name, version and architecture of each package.
recorded_packages() {
    local database=$1 package
    shift
    for package in "$@"; do
        dpkg-query --admindir="$database" --show \
            --showformat='${Package} ${Version} ${Architecture}\n' "$package" 2>/dev/null ||
            echo "$package (not installed)"
    done | LC_ALL=C sort
}

# release_record BUILDS: the record of the inputs that decide the bytes. The cross Qt is read from
# the configuration of BUILDS/windows; what a build left in BUILDS/*.record comes last.
release_record() {
    local builds=$1 changes qt_prefix record
    changes=$(git status --porcelain --untracked-files=no)
    qt_prefix=$(sed -n 's/^STATCALC_QT_PREFIX:[A-Z]*=//p' "$builds/windows/CMakeCache.txt")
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
    echo "Built on:          $(. /etc/os-release && echo "$PRETTY_NAME"), $(dpkg --print-architecture)"
    echo "Cross Qt:          $(cat "$qt_prefix/source-package"), built as scripts/lib/crossqt.sh says ($(basename "$qt_prefix"))"
    echo "Command:           scripts/release"
    echo
    echo "Debian packages:"
    recorded_packages /var/lib/dpkg "${RELEASE_RECORDED_PACKAGES[@]}"
    for record in "$builds"/*.record; do
        [ -f "$record" ] || continue
        echo
        cat "$record"
    done
}
