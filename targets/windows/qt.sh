# Sourced by targets/windows/build: a static Qt for 64-bit Windows, cross-built once from Debian's own
# qtbase source package (so Debian's patches and security fixes apply) and kept in a cache outside
# the clone. The cache folder is $STATCALC_QT_CACHE, by default ~/.cache/statcalc.

QT_SOURCE_PACKAGE=qtbase-opensource-src

# Only what the calculator uses: Core, Gui and Widgets with the windows platform plugin, the
# windowsvista style and, for the tests, the offscreen plugin (which needs the bundled FreeType).
# No image-format plugins: the window icon comes from the exe's own resource. Debian's repacked
# source lacks the wintab folder, hence no tablet events. No XML or concurrency modules, and none
# of the widgets, dialogs and text formats that the form and the result box do not use (the
# windowsvista style includes QInputDialog's header, so that dialog stays); that spares a fifth of
# the build, whose time decides how long a first run takes on a small machine.
QT_CONFIGURE_OPTIONS=(-opensource -confirm-license -static -static-runtime -release
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -nomake examples -nomake tests -no-opengl -no-vulkan -no-feature-direct2d -no-dbus -no-icu
    -no-openssl -no-feature-sql -no-feature-network -no-feature-printer
    -no-feature-tabletevent -no-libjpeg -no-gif -no-ico
    -no-feature-xml -no-feature-concurrent -no-feature-vkgen -no-feature-sessionmanager
    -no-feature-graphicsview -no-feature-mdiarea -no-feature-colordialog -no-feature-filedialog
    -no-feature-fontdialog -no-feature-wizard -no-feature-errormessage -no-feature-progressdialog
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-undoview
    -no-feature-undocommand -no-feature-undogroup -no-feature-undostack -no-feature-columnview
    -no-feature-splashscreen -no-feature-lcdnumber -no-feature-dial -no-feature-keysequenceedit
    -no-feature-fontcombobox -no-feature-pdf -no-feature-textodfwriter
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-movie
    -no-feature-systemtrayicon
    -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre
    # One section per function and object, so the exe's linker can drop what it does not use.
    'QMAKE_CFLAGS+=-ffunction-sections -fdata-sections'
    'QMAKE_CXXFLAGS+=-ffunction-sections -fdata-sections')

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

# debian_source_lists DIR: writes deb-src entries for every deb entry of this machine's apt
# sources into DIR/sources.list (one-line format) and DIR/sources.list.d/ (deb822 format), so the
# address of the mirror comes from the machine and never from the tree.
debian_source_lists() {
    local dir=$1 file
    mkdir -p "$dir/sources.list.d"
    : >"$dir/sources.list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -E 's/^[[:space:]]*deb([[:space:]]+)/deb-src\1/p' "$file" >>"$dir/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # Stanzas of Types including "deb" become deb-src stanzas; everything else in them
        # (Signed-By, inline keys, options) is kept as it is.
        awk '
            function flush() {
                if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled !~ /^[[:space:]]*no/) {
                    print "Types: deb-src"
                    printf "%s", body
                    print ""
                }
                types = ""; enabled = ""; body = ""
            }
            /^#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            /^Types:/ { types = substr($0, 7); next }
            /^Enabled:/ { enabled = substr($0, 9) }
            { body = body $0 "\n" }
            END { flush() }
        ' "$file" >"$dir/sources.list.d/$(basename "$file")"
    done
}

# private_apt DIR ARGS...: apt-get with the private source lists in DIR and its own lists and
# cache, leaving the system's apt configuration and state alone. apt checks what it fetches
# against the signed Release files as usual.
private_apt() {
    local dir=$1
    shift
    apt-get -q -o Dir::Etc::SourceList="$dir/sources.list" \
        -o Dir::Etc::SourceParts="$dir/sources.list.d" -o Dir::State::Lists="$dir/lists" \
        -o Dir::Cache="$dir/cache" "$@"
}

# Where the libraries think they are installed, and where the compiler's output says their source
# and build folders were: fixed paths, so that a Qt built in any folder gives the same bytes (the
# prefix is stored in QtCore, and the bundled code's assertions name their source files). Only
# -extprefix, the folder Qt is really installed into, differs from one cache to another.
QT_RECORDED_PREFIX=/opt/statcalc-qt
QT_RECORDED_SOURCE=/usr/src/statcalc-qt/source
QT_RECORDED_BUILD=/usr/src/statcalc-qt/build

# qt_folder_options SOURCE BUILD: the configure options that name folders.
qt_folder_options() {
    local maps="-ffile-prefix-map=$1=$QT_RECORDED_SOURCE -ffile-prefix-map=$2=$QT_RECORDED_BUILD"
    printf '%s\n' -prefix "$QT_RECORDED_PREFIX" "QMAKE_CFLAGS+=$maps" "QMAKE_CXXFLAGS+=$maps"
}

# qt_cache_key VERSION: the source version, a digest of the configure options (with the recorded
# folders, not the real ones) and of the versions of the compiler packages with all they depend on.
qt_cache_key() {
    local digest
    digest=$({
        printf '%s\n' "${QT_CONFIGURE_OPTIONS[@]}"
        qt_folder_options SOURCE BUILD
        package_closure "${CROSS_COMPILER_PACKAGES[@]}"
    } | sha256sum | cut -c 1-12)
    echo "qt-$1-$digest"
}

# listed_qt_version: the version of the Qt source that this machine's own package lists offer,
# read without the network. Those lists are what apt-get update brings up to date, so a security
# update of Qt reaches them as it reaches the machine's own Qt; empty if they do not know Qt.
listed_qt_version() {
    apt-cache show --no-all-versions qtbase5-dev 2>/dev/null | awk -v source="$QT_SOURCE_PACKAGE" '
        $1 == "Source:" && $2 == source { listed = $3 }
        $1 == "Version:" { version = $2 }
        END { gsub(/[()]/, "", listed); print (listed != "" ? listed : version) }'
}

# read_source_index DIR: reads Debian's source index into the private apt folder DIR and prints
# the version of the Qt source it offers; nothing if it offers none or cannot be read.
read_source_index() {
    local dir=$1
    mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
    debian_source_lists "$dir"
    # A repository without sources (a third party's) fails its part of the update, which is why
    # its status is not checked here; without a network no index is read and no version found.
    private_apt "$dir" update -qq >>"$dir/update.log" 2>&1 || true
    local uris
    uris=$(private_apt "$dir" source --print-uris "$QT_SOURCE_PACKAGE" 2>>"$dir/update.log") ||
        return 0
    sed -n -E "s/^'[^']+' ${QT_SOURCE_PACKAGE}_([^ ]+)\\.dsc .*/\\1/p" <<<"$uris"
}

# indexed_qt_version CACHE: what read_source_index prints, from a folder of its own in CACHE that
# is removed however this ends.
indexed_qt_version() (
    local dir
    dir=$(mktemp -d "$1/apt.XXXXXX")
    trap 'rm -rf "$dir"' EXIT
    echo "Reading Debian's source index for $QT_SOURCE_PACKAGE" >&2
    read_source_index "$dir"
)

# elapsed SINCE: minutes and seconds since the epoch second SINCE.
elapsed() {
    local seconds=$(($(date +%s) - $1))
    printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
}

# ensure_cross_qt: sets CROSS_QT_PREFIX to the installed cross Qt, building it first when the
# cache has none for this source version, configure line and compiler. With a finished Qt in the
# cache nothing is fetched. With STATCALC_QT_SOURCE naming an unpacked (and perhaps changed)
# qtbase source folder, that source is built instead of Debian's; remove its cache folder to
# rebuild it after further changes.
ensure_cross_qt() {
    local cache=${STATCALC_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/statcalc}
    local version key source_dir=""
    mkdir -p "$cache"
    if [ -n "${STATCALC_QT_SOURCE:-}" ]; then
        source_dir=$(realpath "$STATCALC_QT_SOURCE")
        version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)-local
        key=$(qt_cache_key "$version-$(echo "$source_dir" | sha256sum | cut -c 1-8)")
    else
        version=$(listed_qt_version)
        key=$(qt_cache_key "$version")
        if [ -z "$version" ] || [ ! -f "$cache/$key/.complete" ]; then
            local listed=$version
            version=$(indexed_qt_version "$cache")
            if [ -z "$version" ]; then
                echo "No cross Qt${listed:+ $listed} in $cache yet, and Debian's source index for" \
                    "$QT_SOURCE_PACKAGE could not be read: building it needs the network once." >&2
                return 1
            fi
            key=$(qt_cache_key "$version")
        fi
    fi
    CROSS_QT_PREFIX=$cache/$key
    if [ ! -f "$CROSS_QT_PREFIX/.complete" ]; then
        # One build per key at a time: a second run waits for the first and then uses its Qt.
        local lock
        exec {lock}>"$CROSS_QT_PREFIX.lock"
        if ! flock --nonblock "$lock"; then
            echo "Waiting for another run that is building $CROSS_QT_PREFIX"
            flock "$lock"
        fi
        [ -f "$CROSS_QT_PREFIX/.complete" ] ||
            build_cross_qt "$cache" "$key" "$version" "$source_dir"
        local status=$?
        exec {lock}>&-
        [ "$status" -eq 0 ] || return "$status"
    fi
    echo "Cross Qt: $CROSS_QT_PREFIX"
}

# build_cross_qt CACHE KEY VERSION [SOURCE]: builds and installs the cross Qt into CACHE/KEY, from
# SOURCE or else from Debian's source of VERSION, in the folder CACHE/KEY.build. Called with the
# key's lock held. Whatever ends it before the Qt is complete (a failure, Ctrl-C, SIGTERM) removes
# the build folder and the unfinished Qt and keeps only the log, CACHE/KEY.log; a folder left by a
# run that was killed outright is removed when the next one starts.
build_cross_qt() (
    local cache=$1 key=$2 version=$3 source_dir=$4
    local prefix=$cache/$key work=$cache/$key.build log=$cache/$key.log make_pid=""
    local start
    start=$(date +%s)
    discard() {
        echo "The cross Qt build stopped; removing its folders, keeping its log $log" >&2
        if [ -n "$make_pid" ]; then
            kill -TERM "$make_pid" 2>/dev/null || true
            wait "$make_pid" 2>/dev/null || true
        fi
        rm -rf "$work" "$prefix"
    }
    failed() {
        tail -n 40 "$log" >&2
        exit 1
    }
    trap discard EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    rm -rf "$work" "$prefix"
    mkdir -p "$work/bin" "$work/build"
    : >"$log"
    echo "Building Qt $version for Windows once, into $prefix; the log is $log."
    if [ -z "$source_dir" ]; then
        echo "[$(elapsed "$start")] 1/4 fetching and unpacking the source"
        [ "$(read_source_index "$work/apt")" = "$version" ] || {
            echo "Debian's source index no longer offers $QT_SOURCE_PACKAGE $version" >&2
            exit 1
        }
        (cd "$work" &&
            private_apt "$work/apt" source --download-only "$QT_SOURCE_PACKAGE=$version" &&
            (exec_qt_build_environment dpkg-source -x ./*.dsc source)) >>"$log" 2>&1 || failed
        source_dir=$work/source
    fi

    # Qt's mkspec names the compilers by the CROSS_COMPILE prefix alone; these shims make sure it
    # gets the posix-thread variant whatever the system's alternatives say.
    local tool options
    for tool in gcc g++; do
        ln -s "/usr/bin/x86_64-w64-mingw32-$tool-posix" "$work/bin/x86_64-w64-mingw32-$tool"
    done
    mapfile -t options < <(qt_folder_options "$source_dir" "$work/build")
    local environment
    environment=(PATH="$work/bin:$QT_BUILD_PATH"
        SOURCE_DATE_EPOCH="$(qt_source_date "$source_dir")")
    echo "[$(elapsed "$start")] 2/4 configuring"
    (cd "$work/build" && exec_qt_build_environment "${environment[@]}" MAKEFLAGS=-j"$(nproc)" \
        "$source_dir/configure" "${options[@]}" -extprefix "$prefix" \
        "${QT_CONFIGURE_OPTIONS[@]}" >>"$log" 2>&1) || failed
    echo "[$(elapsed "$start")] 3/4 compiling on $(nproc) cores"
    (cd "$work/build" && exec_qt_build_environment "${environment[@]}" \
        make -j"$(nproc)" >>"$log" 2>&1) &
    make_pid=$!
    while ! wait_quietly "$make_pid" 60; do
        local compiled
        compiled=$(grep -c -E '^x86_64-w64-mingw32-g\+\+ ' "$log") || true
        echo "[$(elapsed "$start")]     $compiled files compiled"
    done
    wait "$make_pid" || { make_pid=""; failed; }
    make_pid=""
    echo "[$(elapsed "$start")] 4/4 installing"
    (cd "$work/build" &&
        exec_qt_build_environment "${environment[@]}" make install >>"$log" 2>&1) || failed

    copy_qt_licences "$source_dir" "$prefix"
    echo "$QT_SOURCE_PACKAGE $version" >"$prefix/source-package"
    qt_source_date "$source_dir" >"$prefix/source-date-epoch"
    mv "$log" "$prefix/build.log"
    touch "$prefix/.complete"
    trap - EXIT
    rm -rf "$work"
    echo "[$(elapsed "$start")] Qt for Windows is ready"
)

# copy_qt_licences SOURCE PREFIX: the licence texts travel with a Qt build: Qt's own (by SPDX name
# in LICENSES/ from Qt 6 on) and those of the code it bundles, under PREFIX/licenses.
copy_qt_licences() {
    mkdir -p "$2/licenses"
    (cd "$1" && find . \( -iname '*licen[cs]e*' -o -name 'COPYING*' -o -name FTL.TXT \
        -o -path './LICENSES/*' -o -name qt_attribution.json \) -type f -not -path './tests/*' \
        -not -path './examples/*' -print0 | xargs -0 cp --parents -t "$2/licenses")
}

# wait_quietly PID SECONDS: true once PID has ended, false if it still runs after SECONDS.
wait_quietly() {
    local pid=$1 seconds=$2
    while [ "$seconds" -gt 0 ]; do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 1
        seconds=$((seconds - 1))
    done
    ! kill -0 "$pid" 2>/dev/null
}
