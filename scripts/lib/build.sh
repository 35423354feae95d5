# Sourced by the scripts: configures a build directory and builds it incrementally, packs the
# Debian package, and gives the time every artefact carries.

# commit_time: the checked-out commit's committer time in seconds since the epoch (0 outside a git
# checkout), the only time that goes into an artefact: SOURCE_DATE_EPOCH for a release, and
# STATCALC_SOURCE_DATE_EPOCH (cmake/Reproducible.cmake) for the zips.
commit_time() {
    git log -1 --format=%ct 2>/dev/null || echo 0
}

# build_into DIR TARGET [CMAKE_ARGS...]: builds TARGET ("all" for everything). A configured
# directory is only re-checked, which takes a moment.
build_into() {
    local dir=$1 target=$2
    shift 2
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" --target "$target"
}

# deb_package DIR [CMAKE_ARGS...]: builds everything in DIR and packs the Debian package there,
# statcalc_<version>_<architecture>.deb. CPack takes the modes of the archive's members and of
# the package's top folder from the umask.
deb_package() {
    local dir=$1
    shift
    build_into "$dir" all "$@"
    (umask 022 && cd "$dir" && cpack -G DEB)
}
