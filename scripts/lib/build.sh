# Sourced by the scripts: configures a build directory and builds it incrementally.

# build_into DIR [CMAKE_ARGS...]: builds everything. A configured directory is only
# re-checked, which takes a moment.
build_into() {
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
