# Sourced by the scripts: configures a build directory and builds it incrementally.

# build_into DIR TARGET [CMAKE_ARGS...]: builds TARGET ("all" for everything). A configured
# directory is only re-checked, which takes a moment.
build_into() {
    local dir=$1 target=$2
    shift 2
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" --target "$target"
}
