# Sourced by the scripts: the one driver of every target. A target is a folder targets/NAME whose
# declaration, targets/NAME/target.sh, says what only that target knows; the driver does the rest
# for all of them alike: it installs what a target needs on this machine or makes its Debian root,
# builds its Qt from its recipe, configures, builds and packs it, runs its tests, and builds and
# records it for a release. Every targets/NAME/build is a link to scripts/build-target, which
# runs the driver on the target of its folder.
#
# A declaration sets
#   TARGET_SUMMARY        what the target is, in a few words
#   TARGET_FOLDER         its build folder in the clone
#   TARGET_ROOT           where it builds: empty for this machine, or (SUITE NAME), the Debian root
#                         NAME of release SUITE (scripts/lib/debian-roots.sh)
#   TARGET_PACKAGES       the Debian packages it builds with, there
#   TARGET_TEST_PACKAGES  what its tests need beyond them; a root always holds both, so that one
#                         key serves its builds and its tests
#   TARGET_QT_RECIPE      its Qt recipe (scripts/lib/qt.sh), for a target with a Qt of its own
#   TARGET_CMAKE_OPTIONS  its CMake options
#   TARGET_MAKES          the files it makes in its folder, @VERSION@ standing for the project's
#                         version; a .deb among them is packed by CPack after the build. A target
#                         that makes files is part of the release.
#   TARGET_RELEASE_ROOT   (SUITE NAME) for a target that builds on this machine but for the
#                         release in a Debian root of its own, holding TARGET_PACKAGES, so that
#                         its bytes follow that root's packages and not this machine's
#   TARGET_TEST_ROUNDS    how many times its tests run in a row (1 unless set)
#   TARGET_TEST_AS_USER   "yes" for a target whose stage scripts/test, run as root, runs as an
#                         ordinary user, so that making and using a root without root is tested
#   TARGET_ENVIRONMENT    VARIABLE=VALUE each, the environment its builds and tests run in
# and may define, where the driver's own way does not serve it,
#   target_configure FOLDER OPTIONS...  configures FOLDER (cmake -S . -B FOLDER OPTIONS)
#   target_built FOLDER                 what to tell once FOLDER is built (nothing)
#   target_tests FOLDER                 runs the tests of FOLDER (ctest in it)
#   target_tools FOLDER                 prints, for the release record, the tools that built
#                                       FOLDER (build_tools: its compiler and linker)
# A declaration only sets and defines: loading it changes nothing, so that it can be loaded
# anywhere, once for each use.

. scripts/lib/machine-packages.sh
. scripts/lib/debian-roots.sh
. scripts/lib/package-inventory.sh
. scripts/lib/project.sh
. scripts/lib/qt.sh
. scripts/lib/release-record.sh
. scripts/lib/traps.sh

# target_names: every target, by name.
target_names() {
    local declaration
    for declaration in targets/*/target.sh; do
        basename "$(dirname "$declaration")"
    done
}

# load_target NAME: the declaration of target NAME, over the driver's defaults. Each target is
# loaded into a (sub)shell of its own, so that no declaration sees another's.
load_target() {
    TARGET_NAME=$1
    TARGET_SUMMARY="" TARGET_FOLDER=build-$1 TARGET_ROOT=() TARGET_PACKAGES=()
    TARGET_TEST_PACKAGES=() TARGET_QT_RECIPE="" TARGET_CMAKE_OPTIONS=() TARGET_MAKES=()
    TARGET_RELEASE_ROOT=() TARGET_TEST_ROUNDS=1 TARGET_TEST_AS_USER=no TARGET_ENVIRONMENT=()
    target_configure() {
        local folder=$1
        shift
        cmake -S . -B "$folder" "$@" >/dev/null
    }
    target_built() { :; }
    target_tests() {
        local repeat=()
        [ "$TARGET_TEST_ROUNDS" -eq 1 ] || repeat=(--repeat "until-fail:$TARGET_TEST_ROUNDS")
        ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" "${repeat[@]}"
    }
    target_tools() { build_tools "$1"; }
    . "targets/$1/target.sh"
}

# folder_in_clone FOLDER: whether FOLDER is a build folder the driver takes: a relative path that
# stays inside the clone, for a build in a Debian root sees the clone alone, at /src.
folder_in_clone() {
    case $1 in
    "" | -* | /* | ../* | */../* | .. | */..) return 1 ;;
    *) return 0 ;;
    esac
}

# target_is_released: whether the loaded target makes files for the release.
target_is_released() {
    [ ${#TARGET_MAKES[@]} -gt 0 ]
}

# target_place PURPOSE: where the loaded target builds for PURPOSE (build, test or release):
# sets TARGET_PLACE_ROOT to () for this machine or to the Debian root's (SUITE NAME), and
# TARGET_PLACE_PACKAGES to what goes there: its packages, with the compiler cache but for a
# release, and with its tests' for "test"; its own root always holds all of them.
target_place() {
    TARGET_PLACE_ROOT=("${TARGET_ROOT[@]}") TARGET_PLACE_PACKAGES=("${TARGET_PACKAGES[@]}")
    [ ${#TARGET_ROOT[@]} -eq 0 ] && [ "$1" = release ] || TARGET_PLACE_PACKAGES+=(ccache)
    [ ${#TARGET_ROOT[@]} -eq 0 ] && [ "$1" != test ] ||
        TARGET_PLACE_PACKAGES+=("${TARGET_TEST_PACKAGES[@]}")
    if [ "$1" = release ] && [ ${#TARGET_RELEASE_ROOT[@]} -gt 0 ]; then
        TARGET_PLACE_ROOT=("${TARGET_RELEASE_ROOT[@]}") TARGET_PLACE_PACKAGES=("${TARGET_PACKAGES[@]}")
    fi
}

# target_machine_packages PURPOSE: what target_prepare PURPOSE installs on this machine, one a
# line: the target's packages, or for a build in a Debian root what making one needs.
target_machine_packages() {
    target_place "$1"
    if [ ${#TARGET_PLACE_ROOT[@]} -eq 0 ]; then
        printf '%s\n' "${TARGET_PLACE_PACKAGES[@]}"
    else
        printf '%s\n' "${DEBIAN_ROOT_PACKAGES[@]}"
    fi
}

# target_prepare PURPOSE: makes ready the place the loaded target builds in for PURPOSE: installs
# its packages on this machine, or makes its Debian root with them; then builds its Qt if the cache
# has none. Sets TARGET_PLACE (empty for this machine, else the root's folder),
# TARGET_COMPILER_CACHE (target_compiler_cache) and TARGET_QT_PREFIX. Cheap once done, so that
# whatever builds calls it first.
target_prepare() {
    target_place "$1"
    TARGET_PLACE=""
    if [ ${#TARGET_PLACE_ROOT[@]} -eq 0 ]; then
        ensure_packages "${TARGET_PLACE_PACKAGES[@]}"
    else
        debian_root "${TARGET_PLACE_ROOT[@]}" "${TARGET_PLACE_PACKAGES[@]}"
        TARGET_PLACE=$DEBIAN_ROOT_DIR
    fi
    target_compiler_cache "$1"
    TARGET_QT_PREFIX=""
    if [ -n "$TARGET_QT_RECIPE" ]; then
        ensure_qt "$TARGET_QT_RECIPE" "${STATCALC_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/statcalc}" \
            "${STATCALC_QT_SOURCE:-}"
        TARGET_QT_PREFIX=$QT_PREFIX
    fi
}

# target_compiler_cache PURPOSE: sets TARGET_COMPILER_CACHE to the CMake option that compiles the
# loaded target through ccache, with a cache of the target's own beside the Debian roots (a root
# sees that folder as /cache): a build in a new clone or an empty folder then compiles only what
# changed. A target's objects take some 20 MB; 250 MB keep about a dozen commits' worth. Paths count from the clone (CCACHE_BASEDIR, and CCACHE_NOHASHDIR for the build folder),
# so that one clone's objects serve another; they are the same objects, as the builds map the
# clone's path away (cmake/Reproducible.cmake). A release compiles everything itself, so that its
# bytes come from the compilers alone: its option names no launcher, and a folder built through
# the cache before drops it.
target_compiler_cache() {
    local cache=ccache/$TARGET_NAME here=$PWD launcher
    if [ "$1" = release ]; then
        launcher=""
    else
        mkdir -p "$(dirname "$DEBIAN_ROOTS_CACHE")/$cache"
        if [ -n "$TARGET_PLACE" ]; then
            cache=/cache/$cache here=/src
        else
            cache=$(dirname "$DEBIAN_ROOTS_CACHE")/$cache
        fi
        launcher="env;CCACHE_DIR=$cache;CCACHE_MAXSIZE=250M;CCACHE_BASEDIR=$here"
        launcher+=";CCACHE_NOHASHDIR=true;ccache"
    fi
    TARGET_COMPILER_CACHE=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
}

# run_target NAME FUNCTION [ARGS...]: the driver's FUNCTION on target NAME, in a subshell of its
# own.
run_target() (
    load_target "$1"
    shift
    "$@"
)

# in_target_place FUNCTION [ARGS...]: runs the driver's FUNCTION in the place target_prepare made
# ready, in the target's environment: in this shell, or in the Debian root with the driver and the
# declaration loaded there too. A command in a root sees only the environment it is given, so
# SOURCE_DATE_EPOCH, when set, is handed in.
in_target_place() {
    if [ -z "$TARGET_PLACE" ]; then
        target_environment
        "$@"
        return
    fi
    in_debian_root '
        [ -z "$1" ] || export SOURCE_DATE_EPOCH=$1
        . scripts/lib/targets.sh
        load_target "$2"
        target_environment
        shift 2
        "$@"' "${SOURCE_DATE_EPOCH:-}" "$TARGET_NAME" "$@"
}

# target_environment: exports the loaded target's TARGET_ENVIRONMENT.
target_environment() {
    [ ${#TARGET_ENVIRONMENT[@]} -eq 0 ] || export "${TARGET_ENVIRONMENT[@]}"
}

# target_made_files FOLDER: sets TARGET_MADE to the files the loaded target makes, as paths in
# FOLDER.
target_made_files() {
    local version file
    version=$(release_version)
    TARGET_MADE=()
    for file in "${TARGET_MAKES[@]}"; do
        TARGET_MADE+=("$1/${file//@VERSION@/$version}")
    done
}

# target_build FOLDER [CMAKE_OPTIONS...]: configures and builds FOLDER with the target's options
# and then these, where target_prepare made ready, packs its Debian package if it makes one and
# shows what it made.
target_build() {
    local folder=$1
    shift
    echo "Building $TARGET_NAME ($TARGET_SUMMARY) into $folder/"
    target_build_options
    in_target_place build_in_place "$folder" all "${TARGET_BUILD_OPTIONS[@]}" "$@"
    target_built "$folder"
}

# target_build_only FOLDER CMAKE_TARGET: configures FOLDER as target_build does and builds
# CMAKE_TARGET alone in it, packing nothing: for the scripts that build one program of a target
# to run it (scripts/run, scripts/screenshot).
target_build_only() {
    target_build_options
    in_target_place build_in_place "$1" "$2" "${TARGET_BUILD_OPTIONS[@]}"
}

# target_build_options: sets TARGET_BUILD_OPTIONS to the CMake options of every build of the
# loaded target: its own, its compiler cache, the commit's time for the zips
# (cmake/Reproducible.cmake) and its Qt, if it has one.
target_build_options() {
    local time
    time=$(commit_time)
    TARGET_BUILD_OPTIONS=("${TARGET_CMAKE_OPTIONS[@]}" "${TARGET_COMPILER_CACHE[@]}"
        -DSTATCALC_SOURCE_DATE_EPOCH="$time")
    [ -z "$TARGET_QT_PREFIX" ] || TARGET_BUILD_OPTIONS+=(-DSTATCALC_QT_PREFIX="$TARGET_QT_PREFIX")
}

# build_in_place FOLDER CMAKE_TARGET [CMAKE_OPTIONS...]: the part of target_build and
# target_build_only in the target's place; packs and shows what the target makes once it is
# built whole (CMAKE_TARGET "all").
build_in_place() {
    local folder=$1 cmake_target=$2
    shift 2
    target_configure "$folder" "$@"
    cmake --build "$folder" --parallel "$(nproc)" --target "$cmake_target"
    [ "$cmake_target" = all ] || return 0
    target_made_files "$folder"
    [ ${#TARGET_MADE[@]} -gt 0 ] || return 0
    # CPack takes the modes of the archive's members and of the package's top folder from the
    # umask.
    if [[ " ${TARGET_MADE[*]}" =~ \.deb( |$) ]]; then
        (
            umask 022
            cd "$folder" || exit
            cpack -G DEB >/dev/null
        )
    fi
    ls -l "${TARGET_MADE[@]}"
}

# target_test FOLDER: runs the loaded target's tests of FOLDER where it builds.
target_test() {
    echo "Testing $TARGET_NAME in $1/"
    in_target_place target_tests "$1"
}

# target_release FOLDER DIST: builds the loaded target for the release in FOLDER, without its
# tests, where target_prepare release made ready; copies what it made into DIST; and leaves for
# the record FOLDER.built (what it made, where and with which tools) and what decides the bytes
# of the place it was built in: ROOT.system beside FOLDER for a Debian root, FOLDER.machine (its
# packages and its Qt's key inputs) for this machine.
target_release() {
    local folder=$1 dist=$2 where file names
    target_prepare release
    target_build "$folder" -DBUILD_TESTING=OFF
    target_made_files "$folder"
    for file in "${TARGET_MADE[@]}"; do
        if [ ! -f "$file" ]; then
            echo "the $TARGET_NAME build left no $file" >&2
            return 1
        fi
        cp "$file" "$dist/"
    done
    names=$(basename -a "${TARGET_MADE[@]}" | paste -s -d ' ' | sed 's/ /, /g')
    if [ -n "$TARGET_PLACE" ]; then
        where="in the Debian root $(basename "$TARGET_PLACE")"
        root_record >"$(dirname "$folder")/$(basename "$TARGET_PLACE").system"
    else
        where="on this machine"
        {
            echo "Debian packages of the $TARGET_NAME build (targets/$TARGET_NAME/target.sh)," \
                "with all they depend on:"
            package_closure "${TARGET_PACKAGES[@]}"
            if [ -n "$TARGET_QT_PREFIX" ]; then
                printf '%s\n' "What the key $(basename "$TARGET_QT_PREFIX") of its $QT_NAME covers \
(scripts/lib/qt.sh), besides its source $(<"$TARGET_QT_PREFIX/source-package"):"
                cat "$TARGET_QT_PREFIX/key-inputs.txt"
            fi
        } >"$folder.machine"
    fi
    if [ -n "$TARGET_QT_PREFIX" ]; then
        where+=", with the $QT_NAME $(<"$TARGET_QT_PREFIX/source-package") (cache key \
$(basename "$TARGET_QT_PREFIX"))"
    fi
    local listing tools
    listing=$(in_target_place target_tools "$folder")
    mapfile -t tools <<<"$listing"
    {
        echo "$names: $where"
        printf '  %s\n' "${tools[@]}"
    } >"$folder.built"
}
