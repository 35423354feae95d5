# Sourced by the tests that install: cmake's install script writes its manifest into the build
# folder it comes from (install_manifest.txt), so each such test builds the program into a folder
# of its own instead of installing from the suite's build folder. Two tests installing from one
# folder would race on that file, and overwrite the manifest of a real install made from it.

# build_own_copy SOURCE DIR CMAKE_OPTIONS...: configures SOURCE into DIR with the options and
# builds it there, incrementally; prints the build's output only if it fails.
build_own_copy() {
    local source=$1 dir=$2 output
    shift 2
    output=$({ cmake -S "$source" -B "$dir" "$@" && cmake --build "$dir" --parallel; } 2>&1) || {
        echo "$output"
        echo "the program could not be built in $dir"
        return 1
    }
}
