# Sourced inside the Debian 13 root of targets/web/build: a static Qt 6 for WebAssembly, built once with
# Debian's emscripten from Debian's own qt6-base source package and kept in the cache (/cache in
# the root). Debian 12's Qt 5 would need an emscripten of 2020; Debian 13 has Qt 6.8 and
# emscripten 3.1.69, which Qt's configure accepts with a warning.

# The package lists, and the apt, environment and progress helpers of the Windows Qt build.
. scripts/lib/debian.sh
. targets/web/packages.sh
. targets/windows/qt.sh

WEB_QT_SOURCE_PACKAGE=qt6-base

# Only what the calculator and its tests use: Core, Gui, Widgets and Test with the wasm platform.
# No threads (they would need a cross-origin isolated page), no SQL (Debian's source lacks the
# bundled SQLite), no network, XML, concurrency or printing, no JPEG, GIF or ICO images (the icon
# is the page's favicon). Of the widgets, only what the form (labels, line edits and push buttons
# in a main window with its menu, tool and status bars) and the result box (a QMessageBox) are
# made of: no item views, text editors, style sheets, MIME database, time zones, animations or
# gestures. OpenGL stays: the wasm platform plugin paints through it; so do regular expressions,
# with which it reads key codes. The sources are compiled in batches (a unity build), which spares
# the compiler most of the headers it would read again for every file. Together that is a third
# less compiling than a Qt with only the modules cut. No software bill of materials: nothing reads
# it. The host tools (moc, rcc, uic) are Debian's own Qt 6 of the same version. The code is
# compiled for size (-Oz), as a page's download is what a phone waits for.
WEB_QT_CONFIGURE_OPTIONS=(-unity-build -platform wasm-emscripten -qt-host-path /usr -static
    -release -optimize-size -nomake examples -nomake tests -no-sbom
    -no-feature-thread -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport -no-libjpeg -no-gif -no-ico
    # Core
    -no-feature-mimetype -no-feature-xmlstream -no-feature-proxymodel -no-feature-stringlistmodel
    -no-feature-timezone -no-feature-animation -no-feature-gestures -no-feature-jalalicalendar
    -no-feature-hijricalendar -no-feature-islamiccivilcalendar
    # Gui
    -no-feature-cssparser -no-feature-standarditemmodel -no-feature-filesystemmodel
    -no-feature-picture -no-feature-whatsthis -no-feature-desktopservices -no-feature-validator
    -no-feature-sessionmanager -no-feature-raster-fp -no-feature-imageformat_bmp
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm -no-feature-pdf
    -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
    -no-feature-movie -no-feature-systemtrayicon -no-feature-undocommand -no-feature-undostack
    -no-feature-undogroup
    # Widgets
    -no-feature-style-stylesheet -no-feature-itemviews -no-feature-textedit -no-feature-spinbox
    -no-feature-tabbar -no-feature-dockwidget -no-feature-toolbox -no-feature-stackedwidget
    -no-feature-splitter -no-feature-groupbox -no-feature-radiobutton
    -no-feature-commandlinkbutton -no-feature-progressbar -no-feature-slider -no-feature-dial
    -no-feature-scroller -no-feature-graphicseffect -no-feature-graphicsview -no-feature-formlayout
    -no-feature-effects -no-feature-lcdnumber -no-feature-splashscreen -no-feature-mdiarea
    -no-feature-keysequenceedit -no-feature-calendarwidget -no-feature-datetimeedit
    -no-feature-colordialog -no-feature-filedialog -no-feature-fontdialog -no-feature-wizard
    -no-feature-inputdialog -no-feature-errormessage -no-feature-progressdialog
    -no-feature-undoview
    # Test
    -no-feature-itemmodeltester -no-feature-batch_test_support
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

# Our changes to Debian's source, applied in this order after Debian's own (paths from the clone).
WEB_QT_PATCHES=(targets/web/qt-accessible-names.patch)

# web_qt_key VERSION: the source version, a digest of the configure options, our patches and the
# versions of the compiler packages with all they depend on.
web_qt_key() {
    local digest
    digest=$({
        printf '%s\n' "${WEB_QT_CONFIGURE_OPTIONS[@]}"
        cat "${WEB_QT_PATCHES[@]}"
        package_closure "${WEB_COMPILER_PACKAGES[@]}"
    } | sha256sum | cut -c 1-12)
    echo "qt6-wasm-$1-$digest"
}

# ensure_web_qt: sets WEB_QT_PREFIX to the installed Qt for WebAssembly, building it first when
# the cache has none for this source version, configure line and emscripten, and exports EMSDK,
# which Qt's CMake files read when a program is configured.
ensure_web_qt() {
    local cache=/cache version key apt_dir
    apt_dir=$(mktemp -d "$cache/apt.XXXXXX")
    # apt fetches as its own user, who must reach the folder.
    chmod 755 "$apt_dir"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    # The root's own sources, as deb-src entries.
    debian_source_lists "$apt_dir"
    echo "Reading Debian's source index for $WEB_QT_SOURCE_PACKAGE"
    private_apt "$apt_dir" update -qq || echo "(some source indexes could not be read)"
    version=$(private_apt "$apt_dir" source --print-uris "$WEB_QT_SOURCE_PACKAGE" |
        sed -n -E "s/^'[^']+' ${WEB_QT_SOURCE_PACKAGE}_([^ ]+)\\.dsc .*/\\1/p")
    [ -n "$version" ] || { echo "no source package $WEB_QT_SOURCE_PACKAGE found" >&2; return 1; }
    key=$(web_qt_key "$version")
    WEB_QT_PREFIX=$cache/$key
    export EMSDK=$WEB_QT_PREFIX/emsdk
    if [ -f "$WEB_QT_PREFIX/.complete" ]; then
        echo "Qt for WebAssembly: $WEB_QT_PREFIX (cached)"
        rm -rf "$apt_dir"
        return 0
    fi

    local start work log jobs patch
    start=$(date +%s)
    jobs=$(nproc)
    work=$(mktemp -d "$cache/build.XXXXXX")
    log=$work/build.log
    echo "Building Qt $version for WebAssembly once, into $WEB_QT_PREFIX."
    echo "This first step takes minutes (about 10 on 2 cores); the log is $log."
    echo "[$(elapsed "$start")] 1/4 fetching and unpacking the source"
    (cd "$work" && private_apt "$apt_dir" source --download-only \
        "$WEB_QT_SOURCE_PACKAGE=$version" >>"$log" 2>&1 &&
        (exec_qt_build_environment dpkg-source -x ./*.dsc source) >>"$log" 2>&1) ||
        { tail -n 20 "$log"; return 1; }
    rm -rf "$apt_dir"
    for patch in "${WEB_QT_PATCHES[@]}"; do
        patch --directory="$work/source" --strip=1 --forward --no-backup-if-mismatch <"$patch" \
            >>"$log" 2>&1 || { tail -n 20 "$log"; echo "$patch does not apply" >&2; return 1; }
    done

    # Qt's configure looks for emscripten in an emsdk folder; Debian installs it elsewhere. The
    # stand-in stays with the installed Qt, whose toolchain file keeps pointing into it.
    rm -rf "$WEB_QT_PREFIX"
    mkdir -p "$EMSDK/upstream" "$work/build"
    ln -s /usr/share/emscripten "$EMSDK/upstream/emscripten"
    echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$EMSDK/.emscripten"
    echo "[$(elapsed "$start")] 2/4 configuring"
    # The root's own fixed HOME, where emscripten keeps the system libraries it builds.
    local environment
    environment=(HOME=/root EMSDK="$EMSDK" SOURCE_DATE_EPOCH="$(qt_source_date "$work/source")")
    (cd "$work/build" && exec_qt_build_environment "${environment[@]}" \
        "$work/source/configure" -prefix "$WEB_QT_PREFIX" "${WEB_QT_CONFIGURE_OPTIONS[@]}" \
        >>"$log" 2>&1) || { tail -n 40 "$log"; return 1; }
    echo "[$(elapsed "$start")] 3/4 compiling on $jobs cores"
    (cd "$work/build" && exec_qt_build_environment "${environment[@]}" \
        cmake --build . --parallel "$jobs" >>"$log" 2>&1) &
    local build_pid=$!
    while ! wait_quietly "$build_pid" 60; do
        # Ninja counts its steps: "[done/total] ...".
        echo "[$(elapsed "$start")]     step $(grep -o -E '^\[[0-9]+/[0-9]+\]' "$log" | tail -n 1)"
    done
    wait "$build_pid" || { tail -n 40 "$log"; return 1; }
    echo "[$(elapsed "$start")] 4/4 installing"
    (cd "$work/build" && exec_qt_build_environment "${environment[@]}" cmake --install . \
        >>"$log" 2>&1) || { tail -n 40 "$log"; return 1; }

    copy_qt_licences "$work/source" "$WEB_QT_PREFIX"
    echo "$WEB_QT_SOURCE_PACKAGE $version" >"$WEB_QT_PREFIX/source-package"
    touch "$WEB_QT_PREFIX/.complete"
    rm -rf "$work"
    echo "[$(elapsed "$start")] Qt for WebAssembly is ready"
}
