# Sourced by scripts/windows: a static Qt for 64-bit Windows, cross-built once from Debian's own
# qtbase source package (so Debian's patches and security fixes apply) and kept in a cache outside
# the clone. The cache folder is $STATCALC_QT_CACHE, by default ~/.cache/statcalc.

QT_SOURCE_PACKAGE=qtbase-opensource-src

# Only what the calculator uses: Core, Gui and Widgets with the windows platform plugin, the
# windowsvista style and, for the tests, the offscreen plugin (which needs the bundled FreeType).
# No image-format plugins: the window icon comes from the exe's own resource. Debian's repacked
# source lacks the wintab folder, hence no tablet events.
QT_CONFIGURE_OPTIONS=(-opensource -confirm-license -static -static-runtime -release
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -nomake examples -nomake tests -no-opengl -no-vulkan -no-feature-direct2d -no-dbus -no-icu
    -no-openssl -no-feature-sql -no-feature-network -no-feature-printer
    -no-feature-tabletevent -no-libjpeg -no-gif -no-ico
    -qt-zlib -qt-libpng -qt-freetype -qt-harfbuzz -qt-pcre
    # One section per function and object, so the exe's linker can drop what it does not use.
    'QMAKE_CFLAGS+=-ffunction-sections -fdata-sections'
    'QMAKE_CXXFLAGS+=-ffunction-sections -fdata-sections')

# The packages whose versions decide what the compiler produces.
CROSS_COMPILER_PACKAGES=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)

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

# qt_cache_key VERSION: the source version, a digest of the configure options and the compiler.
qt_cache_key() {
    local digest
    digest=$({
        printf '%s\n' "${QT_CONFIGURE_OPTIONS[@]}"
        dpkg-query --show "${CROSS_COMPILER_PACKAGES[@]}"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
    } | sha256sum | cut -c 1-12)
    echo "qt-$1-$digest"
}

# elapsed SINCE: minutes and seconds since the epoch second SINCE.
elapsed() {
    local seconds=$(($(date +%s) - $1))
    printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
}

# ensure_cross_qt: sets CROSS_QT_PREFIX to the installed cross Qt, building it first when the
# cache has none for this source version, configure line and compiler. With STATCALC_QT_SOURCE
# naming an unpacked (and perhaps changed) qtbase source folder, that source is built instead of
# Debian's current one; remove its cache folder to rebuild it after further changes.
ensure_cross_qt() {
    local cache=${STATCALC_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/statcalc}
    local version key source_dir apt_dir=""
    mkdir -p "$cache"
    if [ -n "${STATCALC_QT_SOURCE:-}" ]; then
        source_dir=$(realpath "$STATCALC_QT_SOURCE")
        version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)-local
        key=$(qt_cache_key "$version-$(echo "$source_dir" | sha256sum | cut -c 1-8)")
    else
        apt_dir=$(mktemp -d "$cache/apt.XXXXXX")
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
        debian_source_lists "$apt_dir"
        echo "Reading Debian's source index for $QT_SOURCE_PACKAGE"
        # A repository without sources (a third party's) fails its part of the update; apt-get
        # source below fails in turn if no signed index offers the package.
        private_apt "$apt_dir" update -qq || echo "(some source indexes could not be read)"
        version=$(private_apt "$apt_dir" source --print-uris "$QT_SOURCE_PACKAGE" |
            sed -n -E "s/^'[^']+' ${QT_SOURCE_PACKAGE}_([^ ]+)\\.dsc .*/\\1/p")
        [ -n "$version" ] || { echo "no source package $QT_SOURCE_PACKAGE found" >&2; return 1; }
        key=$(qt_cache_key "$version")
    fi
    CROSS_QT_PREFIX=$cache/$key
    if [ -f "$CROSS_QT_PREFIX/.complete" ]; then
        echo "Cross Qt: $CROSS_QT_PREFIX (cached)"
        [ -z "$apt_dir" ] || rm -rf "$apt_dir"
        return 0
    fi

    local start work log
    start=$(date +%s)
    work=$(mktemp -d "$cache/build.XXXXXX")
    log=$work/build.log
    echo "Building Qt $version for Windows once, into $CROSS_QT_PREFIX."
    echo "This first step takes minutes (about 6 on 16 cores, 20 on 2); the log is $log."
    if [ -n "$apt_dir" ]; then
        echo "[$(elapsed "$start")] 1/4 fetching and unpacking the source"
        (cd "$work" && private_apt "$apt_dir" source --download-only \
            "$QT_SOURCE_PACKAGE=$version" >>"$log" 2>&1 &&
            dpkg-source -x ./*.dsc source >>"$log" 2>&1) || { tail -n 20 "$log"; return 1; }
        rm -rf "$apt_dir"
        source_dir=$work/source
    fi

    # Qt's mkspec names the compilers by the CROSS_COMPILE prefix alone; these shims make sure it
    # gets the posix-thread variant whatever the system's alternatives say.
    mkdir -p "$work/bin" "$work/build"
    local tool
    for tool in gcc g++; do
        ln -s "/usr/bin/x86_64-w64-mingw32-$tool-posix" "$work/bin/x86_64-w64-mingw32-$tool"
    done
    rm -rf "$CROSS_QT_PREFIX"
    echo "[$(elapsed "$start")] 2/4 configuring"
    (cd "$work/build" && PATH=$work/bin:$PATH MAKEFLAGS=-j$(nproc) \
        "$source_dir/configure" -prefix "$CROSS_QT_PREFIX" "${QT_CONFIGURE_OPTIONS[@]}" \
        >>"$log" 2>&1) || { tail -n 40 "$log"; return 1; }
    echo "[$(elapsed "$start")] 3/4 compiling on $(nproc) cores"
    (cd "$work/build" && PATH=$work/bin:$PATH make -j"$(nproc)" >>"$log" 2>&1) &
    local make_pid=$!
    while ! wait_quietly "$make_pid" 60; do
        echo "[$(elapsed "$start")]     $(grep -c -E '^x86_64-w64-mingw32-g\+\+ ' "$log") files compiled"
    done
    wait "$make_pid" || { tail -n 40 "$log"; return 1; }
    echo "[$(elapsed "$start")] 4/4 installing"
    (cd "$work/build" && make install >>"$log" 2>&1) || { tail -n 40 "$log"; return 1; }

    # The licence texts travel with the build: Qt's own and those of the code it bundles.
    mkdir -p "$CROSS_QT_PREFIX/licenses"
    (cd "$source_dir" && find . \( -iname '*licen[cs]e*' -o -name 'COPYING*' -o -name FTL.TXT \
        -o -name qt_attribution.json \) -type f -not -path './tests/*' -not -path './examples/*' \
        -print0 | xargs -0 cp --parents -t "$CROSS_QT_PREFIX/licenses")
    echo "$QT_SOURCE_PACKAGE $version" >"$CROSS_QT_PREFIX/source-package"
    touch "$CROSS_QT_PREFIX/.complete"
    rm -rf "$work"
    echo "[$(elapsed "$start")] Qt for Windows is ready"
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
