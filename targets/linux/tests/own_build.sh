# Sourced by the tests that install: cmake's install script writes its manifest into the build
# folder it comes from (install_manifest.txt), so each such test builds the program into a folder
# of its own instead of installing from the suite's build folder. Two tests installing from one
# folder would race on that file, and overwrite the manifest of a real install made from it.

# build_own_copy SOURCE DIR TARGET CMAKE_OPTIONS...: configures SOURCE into DIR (absolute) with
# the options, as the suite's build is configured, and builds TARGET there incrementally; prints
# the build's output only if it fails.
build_own_copy() {
    local source=$1 dir=$2 target=$3 output
    shift 3
    if ! output=$(cd "$source" && cmake -S . -B "$dir" "$@" 2>&1 &&
        cmake --build "$dir" --parallel "$(nproc)" --target "$target" 2>&1); then
        echo "$output"
        echo "the program could not be built in $dir"
        return 1
    fi
}
