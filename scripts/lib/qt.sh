# Sourced by the target driver (scripts/lib/targets.sh): builds a Qt once from Debian's own source
# package (so Debian's patches and security fixes apply) into a cache folder, CACHE/KEY, on this
# machine or inside a Debian root alike, following a target's Qt recipe. It finds the source
# version, computes the cache key, takes the key's lock, fetches and verifies the source, builds,
# installs, copies the licences, writes what the key covers beside the Qt and marks it complete;
# whatever stops a build before that leaves only CACHE/KEY.log and CACHE/KEY.lock. A Qt that is in
# the cache is used without the network.
#
# A recipe (targets/NAME/qt.sh) only declares, for a qmake Qt (Qt 5) built with make. It sets
#   QT_NAME              what the messages call this Qt ("Qt for Windows")
#   QT_SOURCE_PACKAGE    Debian's source package
#   QT_LISTED_PACKAGE    a binary package built from it, whose entry in the package lists that
#                        are already on the system tells the source version without the network
#   QT_KEY_PREFIX        the first part of the cache key
#   QT_PATCHES           our changes to Debian's source (paths from the clone), applied in order
#   QT_KEY_PACKAGES      the packages whose versions, with all they depend on, decide the build
#                        (its compilers)
#   QT_TYPICAL_COMPILES  about how many files a build compiles, the total its progress is told
#                        against until the cache holds a finished build to count
# and defines
#   qt_configure_arguments SOURCE BUILD PREFIX
#                                         prints configure's arguments, one a line
#   qt_prepare WORK SOURCE PREFIX         makes what the build needs besides the source, and
#                                         prints the build's VARIABLE=VALUE, one a line
# The key is the driver's: the recipe cannot leave out of it what decides its Qt (qt_key_inputs).

. scripts/lib/apt-sources.sh
. scripts/lib/package-inventory.sh
. scripts/lib/traps.sh

# exec_qt_build_environment [VARIABLE=VALUE...] COMMAND [ARGS...]: replaces this (sub)shell with
# COMMAND, run with umask 022 in a fixed environment of its own plus the VARIABLE=VALUE given, so
# that nothing of the caller's reaches a Qt build: a Qt must be the same whichever command built
# it, for its cache key covers only the source, the options and the packages. Qt's resource
# compiler, for one, writes SOURCE_DATE_EPOCH or QT_RCC_SOURCE_DATE_OVERRIDE, when set, into
# every resource entry of the libraries, and targets/release/build sets SOURCE_DATE_EPOCH.
QT_BUILD_PATH=/usr/sbin:/usr/bin:/sbin:/bin
exec_qt_build_environment() {
    umask 022
    exec env -i HOME=/nonexistent LANG=C.UTF-8 TZ=UTC PATH="$QT_BUILD_PATH" "$@"
}

# qt_source_date SOURCE: the time a Qt build takes as SOURCE_DATE_EPOCH, as Debian's own builds
# do: that of the latest entry of the source's changelog. Without it, the resource compiler
# would store each file's time, which for a file that Debian's patches change is the time it was
# unpacked.
qt_source_date() {
    dpkg-parsechangelog -l "$1/debian/changelog" -S Timestamp
}

# private_apt DIR ARGS...: apt-get with the private source lists in DIR and its own lists and
# cache, leaving the system's apt configuration and state alone. apt checks what it fetches
# against the signed Release files as usual, and tries a failed download again.
private_apt() {
    local dir=$1
    shift
    apt-get -q -o Acquire::Retries=3 -o Dir::Etc::SourceList="$dir/sources.list" \
        -o Dir::Etc::SourceParts="$dir/sources.list.d" -o Dir::State::Lists="$dir/lists" \
        -o Dir::Cache="$dir/cache" "$@"
}

# qt_key_inputs RECIPE: what decides a Qt besides its source version, one item a line: the
# recipe file, this driver (whose fixed build environment is part of every build) and each patch,
# by digest; the configure arguments with placeholders for the folders that differ from one build
# to the next; and the versions of the recipe's key packages with all they depend on. A finished
# Qt keeps them in key-inputs.txt, which the release record shows.
qt_key_inputs() {
    local file
    for file in "$1" scripts/lib/qt.sh "${QT_PATCHES[@]}"; do
        echo "file $file $(sha256sum <"$file" | cut -d ' ' -f 1)"
    done
    qt_configure_arguments SOURCE BUILD PREFIX | sed 's/^/configure /'
    package_closure "${QT_KEY_PACKAGES[@]}" | sed 's/^/package /'
}

# qt_cache_key VERSION: the key prefix, the source version and a digest of the key's inputs
# ($QT_KEY_INPUTS).
qt_cache_key() {
    echo "$QT_KEY_PREFIX-$1-$(sha256sum <<<"$QT_KEY_INPUTS" | cut -c 1-12)"
}

# listed_qt_version: the version of the Qt source that the package lists already on this system
# offer, read without the network. Those lists are what apt-get update brings up to date, so a
# security update of Qt reaches them as it reaches the system's own Qt; empty if they do not know
# Qt.
listed_qt_version() {
    local shown
    # apt-cache fails for a package the lists do not know: that is the empty answer.
    shown=$(apt-cache show --no-all-versions "$QT_LISTED_PACKAGE" 2>/dev/null) || shown=""
    awk -v source="$QT_SOURCE_PACKAGE" '
        $1 == "Source:" && $2 == source { listed = $3 }
        $1 == "Version:" { version = $2 }
        END { gsub(/[()]/, "", listed); print (listed != "" ? listed : version) }' <<<"$shown"
}

# read_source_index DIR: reads Debian's source index into the private apt folder DIR (apt's
# messages go to DIR/update.log) and prints the version of the Qt source it offers; nothing if it
# offers none or cannot be read.
read_source_index() {
    local dir=$1
    mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
    # apt downloads as its own user, who must reach the folder.
    chmod 755 "$dir"
    debian_source_lists "$dir"
    # Without a network the update fails and no version is found, which the caller tells; so its
    # status is not checked here.
    private_apt "$dir" update -qq >>"$dir/update.log" 2>&1 || true
    local uris
    uris=$(private_apt "$dir" source --print-uris "$QT_SOURCE_PACKAGE" 2>>"$dir/update.log") ||
        return 0
    sed -n -E "s/^'[^']+' ${QT_SOURCE_PACKAGE}_([^ ]+)\\.dsc .*/\\1/p" <<<"$uris"
}

# indexed_qt_version CACHE: what read_source_index prints, from a folder of its own in CACHE that
# is removed however this ends; fails only if that folder cannot be made.
indexed_qt_version() (
    local dir
    dir=$(mktemp -d "$1/apt.XXXXXX") || exit 1
    trap 'rm -rf "$dir"' EXIT
    echo "Reading Debian's source index for $QT_SOURCE_PACKAGE" >&2
    read_source_index "$dir"
)

# wait_quietly PID SECONDS: true once PID has ended, false if it still runs after SECONDS.
wait_quietly() {
    local pid=$1 until=$((SECONDS + $2))
    while [ "$SECONDS" -lt "$until" ]; do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$pid" 2>/dev/null
}

# ensure_qt RECIPE CACHE [SOURCE]: sets QT_PREFIX to the Qt of the recipe file RECIPE in CACHE,
# building it first when CACHE has none for this source version and key. With a finished Qt in
# the cache nothing is fetched and the network is not needed. With SOURCE, an unpacked (and
# perhaps changed) source folder with a debian/changelog, that source is built as it is instead
# of Debian's; remove its cache folder to rebuild it after further changes.
ensure_qt() {
    local recipe=$1 cache=$2 source_dir=${3:-} version key
    # shellcheck source=/dev/null
    . "$recipe" || return 1
    QT_KEY_INPUTS=$(qt_key_inputs "$recipe") || return 1
    mkdir -p "$cache" || return 1
    if [ -n "$source_dir" ]; then
        source_dir=$(realpath "$source_dir")
        version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)-local
        key=$(qt_cache_key "$version-$(echo "$source_dir" | sha256sum | cut -c 1-8)")
    else
        version=$(listed_qt_version)
        key=$(qt_cache_key "$version")
        if [ -z "$version" ] || [ ! -f "$cache/$key/.complete" ]; then
            local listed=$version
            version=$(indexed_qt_version "$cache") ||
                { echo "Cannot make a folder in $cache" >&2; return 1; }
            if [ -z "$version" ]; then
                local unlisted=""
                [ -n "$listed" ] || printf -v unlisted ' %s %s' \
                    "The package lists of this machine do not know $QT_LISTED_PACKAGE" \
                    "either (apt-get update brings them up to date)."
                echo "No $QT_NAME${listed:+ $listed} in $cache yet, and Debian's" \
                    "source index for $QT_SOURCE_PACKAGE could not be read: building it needs" \
                    "the network once.$unlisted" >&2
                return 1
            fi
            key=$(qt_cache_key "$version")
        fi
    fi
    QT_PREFIX=$cache/$key
    if [ ! -f "$QT_PREFIX/.complete" ]; then
        # One build per key at a time: a second run waits for the first and then uses its Qt.
        local lock
        exec {lock}>"$QT_PREFIX.lock"
        if ! flock --nonblock "$lock"; then
            echo "Waiting for another run that is building $QT_PREFIX"
            flock "$lock"
        fi
        if [ ! -f "$QT_PREFIX/.complete" ]; then
            build_qt "$cache" "$key" "$version" "$source_dir"
        fi
        exec {lock}>&-
    fi
    echo "$QT_NAME: $QT_PREFIX"
}

# build_qt CACHE KEY VERSION [SOURCE]: builds and installs the Qt into CACHE/KEY, from SOURCE or
# else from Debian's source of VERSION, in the folder CACHE/KEY.build. Called with the key's lock
# held, in the caller's shell (so that a signal to the script itself reaches its traps); a failure
# ends the script. Whatever ends it before the Qt is complete (a failed step, Ctrl-C, SIGTERM,
# SIGHUP) stops the step's processes, removes the build folder and the unfinished Qt and keeps
# only the log, CACHE/KEY.log; a folder left by a run that was killed outright is removed when the
# next one starts. The caller's traps still run meanwhile, after the clean-up on exit and before
# the exit on a signal, and are the caller's again once the Qt is complete.
build_qt() {
    local cache=$1 key=$2 version=$3 source_dir=$4 jobs signal saved=()
    jobs=$(nproc)
    QT_BUILD_PREFIX=$cache/$key QT_BUILD_WORK=$cache/$key.build QT_BUILD_LOG=$cache/$key.log
    QT_BUILD_START=$(date +%s) QT_STEP_GROUP=""
    declare -gA QT_CALLER_TRAPS=()
    for signal in EXIT HUP INT TERM; do
        QT_CALLER_TRAPS[$signal]=$(trap_command "$signal")
        saved+=("$signal=${QT_CALLER_TRAPS[$signal]}")
    done
    # The caller's traps run from QT_CALLER_TRAPS, as they are when the trap fires.
    trap 'discard_qt_build; eval "${QT_CALLER_TRAPS[EXIT]}"' EXIT
    trap 'eval "${QT_CALLER_TRAPS[HUP]}"; exit 129' HUP
    trap 'eval "${QT_CALLER_TRAPS[INT]}"; exit 130' INT
    trap 'eval "${QT_CALLER_TRAPS[TERM]}"; exit 143' TERM
    rm -rf "$QT_BUILD_WORK" "$QT_BUILD_PREFIX"
    mkdir -p "$QT_BUILD_WORK/build" && : >"$QT_BUILD_LOG" || exit 1
    echo "Building $QT_NAME $version once, into $QT_BUILD_PREFIX; the log is" \
        "$QT_BUILD_LOG."
    if [ -z "$source_dir" ]; then
        qt_step "1/4 fetching and unpacking the source" "" fetch_qt_source "$version"
        source_dir=$QT_BUILD_WORK/source
    fi

    local build=$QT_BUILD_WORK/build prepared arguments environment
    prepared=$(qt_prepare "$QT_BUILD_WORK" "$source_dir" "$QT_BUILD_PREFIX") &&
        arguments=$(qt_configure_arguments "$source_dir" "$build" "$QT_BUILD_PREFIX") || exit 1
    mapfile -t environment <<<"$prepared"
    environment+=(SOURCE_DATE_EPOCH="$(qt_source_date "$source_dir")")
    mapfile -t arguments <<<"$arguments"
    QT_PREVIOUS_COMPILES=$(previous_qt_compiles "$cache")
    # Configure builds qmake itself with make.
    qt_step "2/4 configuring" "" qt_build_command "${environment[@]}" MAKEFLAGS=-j"$jobs" \
        "$source_dir/configure" "${arguments[@]}"
    qt_step "3/4 compiling on $jobs cores" qt_make_progress \
        qt_build_command "${environment[@]}" make -j"$jobs"
    echo "[$(elapsed "$QT_BUILD_START")]     $(qt_compiled) files compiled"
    qt_step "4/4 installing" "" qt_build_command "${environment[@]}" make install

    copy_qt_licences "$source_dir" "$QT_BUILD_PREFIX" &&
        echo "$QT_SOURCE_PACKAGE $version" >"$QT_BUILD_PREFIX/source-package" &&
        printf '%s\n' "$QT_KEY_INPUTS" >"$QT_BUILD_PREFIX/key-inputs.txt" &&
        qt_source_date "$source_dir" >"$QT_BUILD_PREFIX/source-date-epoch" &&
        mv "$QT_BUILD_LOG" "$QT_BUILD_PREFIX/build.log" &&
        touch "$QT_BUILD_PREFIX/.complete" || exit 1
    restore_traps "${saved[@]}"
    rm -rf "$QT_BUILD_WORK"
    echo "[$(elapsed "$QT_BUILD_START")] $QT_NAME is ready"
}

# qt_build_command [VARIABLE=VALUE...] COMMAND [ARGS...]: COMMAND in the build folder, in the
# fixed environment of a Qt build.
qt_build_command() {
    cd "$QT_BUILD_WORK/build" && exec_qt_build_environment "$@"
}

# fetch_qt_source VERSION: downloads Debian's source of VERSION into the build folder, where
# apt checks its files against the signed index and dpkg-source unpacks it into source/ after
# checking them against the .dsc's checksums, and applies the recipe's patches.
fetch_qt_source() {
    local version=$1 work=$QT_BUILD_WORK patch
    [ "$(read_source_index "$work/apt")" = "$version" ] || {
        cat "$work/apt/update.log"
        echo "Debian's source index no longer offers $QT_SOURCE_PACKAGE $version"
        return 1
    }
    (cd "$work" && private_apt "$work/apt" source --download-only "$QT_SOURCE_PACKAGE=$version" &&
        exec_qt_build_environment dpkg-source -x ./*.dsc source) || return 1
    for patch in "${QT_PATCHES[@]}"; do
        patch --directory="$work/source" --strip=1 --forward --no-backup-if-mismatch <"$patch" ||
            { echo "$patch does not apply"; return 1; }
    done
}

# qt_step LABEL PROGRESS COMMAND [ARGS...]: prints LABEL with the time since the build started and
# runs COMMAND with its output in the log, in a process group of its own so that a stop ends all
# of its processes. Every minute it prints what the function PROGRESS prints, or without one that
# the step still runs. A failed step ends the script with the end of the log.
qt_step() {
    local label=$1 progress=$2 status=0
    shift 2
    echo "[$(elapsed "$QT_BUILD_START")] $label"
    set -m
    "$@" </dev/null >>"$QT_BUILD_LOG" 2>&1 &
    QT_STEP_GROUP=$!
    set +m
    while ! wait_quietly "$QT_STEP_GROUP" 60; do
        echo "[$(elapsed "$QT_BUILD_START")]     $(if [ -n "$progress" ]; then "$progress"; else
            echo "still ${label#* }"; fi)"
    done
    wait "$QT_STEP_GROUP" || status=$?
    QT_STEP_GROUP=""
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$QT_BUILD_LOG" >&2
        echo "$QT_NAME: ${label#* } failed (status $status); the log is" \
            "$QT_BUILD_LOG" >&2
        exit 1
    fi
}

# discard_qt_build: on the way out of an unfinished build, ends the running step's processes and
# removes the build folder and the unfinished Qt.
discard_qt_build() {
    echo "The $QT_NAME build stopped; removing its folders, keeping its log" \
        "$QT_BUILD_LOG" >&2
    if [ -n "$QT_STEP_GROUP" ]; then
        kill -TERM -- "-$QT_STEP_GROUP" 2>/dev/null || true
        # A compiler may take a moment to end; none may still write into the folders once they
        # are removed.
        local tries=0
        while kill -0 -- "-$QT_STEP_GROUP" 2>/dev/null; do
            tries=$((tries + 1))
            [ "$tries" -lt 100 ] || kill -KILL -- "-$QT_STEP_GROUP" 2>/dev/null || true
            sleep 0.1
        done
    fi
    rm -rf "$QT_BUILD_WORK" "$QT_BUILD_PREFIX"
}

# The lines of a log that start a compiler on one file: a compiler's name (perhaps with a target's
# prefix and a variant's suffix) and, among its options, -c.
QT_COMPILE_LINE='^[^ ]*(gcc|g\+\+|cc|c\+\+|clang|clang\+\+)(-[a-z0-9.]+)? (.* )?-c '

# qt_compiled: how many files the running build has compiled so far.
qt_compiled() {
    grep -c -E "$QT_COMPILE_LINE" "$QT_BUILD_LOG" || true
}

# previous_qt_compiles CACHE: how many files the latest finished build of this recipe in CACHE
# compiled (its log stays with it), the best estimate of what a qmake build has to compile, for
# qmake writes most of the Makefiles only as make gets to their folders; empty if there is none.
previous_qt_compiles() {
    local log latest=""
    for log in "$1/$QT_KEY_PREFIX"-*/build.log; do
        if [ -f "$log" ] && { [ -z "$latest" ] || [ "$log" -nt "$latest" ]; }; then
            latest=$log
        fi
    done
    [ -z "$latest" ] || grep -c -E "$QT_COMPILE_LINE" "$latest" || true
}

# qt_make_progress: how far the build is: the files compiled, of about as many as the last
# build of this recipe in the cache compiled, or else the recipe's typical count. qmake writes
# most of the Makefiles only as make gets to their folders, so no exact total exists beforehand.
qt_make_progress() {
    echo "$(qt_compiled) of about ${QT_PREVIOUS_COMPILES:-$QT_TYPICAL_COMPILES} files compiled"
}

# copy_qt_licences SOURCE PREFIX: the licence texts travel with a Qt build: Qt's own (by SPDX name
# in LICENSES/ from Qt 6 on) and those of the code it bundles, under PREFIX/licenses.
copy_qt_licences() {
    mkdir -p "$2/licenses"
    (cd "$1" && find . \( -iname '*licen[cs]e*' -o -name 'COPYING*' -o -name FTL.TXT \
        -o -path './LICENSES/*' -o -name qt_attribution.json \) -type f -not -path './tests/*' \
        -not -path './examples/*' -print0 | xargs -0 -r cp --parents -t "$2/licenses")
}
