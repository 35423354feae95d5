# Sourced by the scripts: the project's version, the time every artefact carries and the time a
# step took.

# commit_time: the checked-out commit's committer time in seconds since the epoch (0 outside a git
# checkout), the only time that goes into an artefact: SOURCE_DATE_EPOCH for a release, and
# STATCALC_SOURCE_DATE_EPOCH (cmake/Reproducible.cmake) for the zips.
commit_time() {
    git log -1 --format=%ct 2>/dev/null || echo 0
}

# release_version: the project's version, from the project() call of CMakeLists.txt.
release_version() {
    sed -n -E 's/^[[:space:]]+VERSION ([0-9][0-9.]*)$/\1/p' CMakeLists.txt | head -n 1
}

# elapsed SINCE: minutes and seconds since the epoch second SINCE.
elapsed() {
    local seconds=$(($(date +%s) - $1))
    printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
}
