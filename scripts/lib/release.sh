# Sourced by scripts/release: the Linux package, and the record of what decides the release's bytes.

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

# release_deb DIR: the Debian package statcalc_<version>_amd64.deb, built in DIR. CPack writes
# the modes of the archive's members and of the package's top folder from the umask.
release_deb() {
    local dir=$1
    ensure_packages "${RELEASE_DEB_PACKAGES[@]}"
    build_into "$dir" all -DBUILD_TESTING=OFF
    (umask 022 && cd "$dir" && cpack -G DEB)
}

# release_record WINDOWS_BUILD: the record of the inputs that decide the bytes, in the C locale so
# that it reads the same everywhere. The cross Qt is read from the Windows build's configuration.
release_record() {
    local windows_build=$1 changes qt_prefix package
    changes=$(git status --porcelain --untracked-files=no)
    qt_prefix=$(sed -n 's/^STATCALC_QT_PREFIX:[A-Z]*=//p' "$windows_build/CMakeCache.txt")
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
    for package in "${RELEASE_RECORDED_PACKAGES[@]}"; do
        dpkg-query --show --showformat='${Package} ${Version} ${Architecture}\n' "$package" \
            2>/dev/null || echo "$package (not installed)"
    done | sort
}
