# Sourced inside the Debian 13 root of targets/web/build: the recipe of a static Qt 6 for
# WebAssembly, built once by the driver in scripts/lib/qt.sh with Debian's emscripten from
# Debian's qt6-base source package and kept in the cache (/cache in the root). Debian 12's Qt 5
# would need an emscripten of 2020; Debian 13 has Qt 6.8 and emscripten 3.1.69, which Qt's
# configure accepts with a warning.

. scripts/lib/qt.sh
. targets/web/packages.sh

QT_NAME="Qt for WebAssembly"
QT_SOURCE_PACKAGE=qt6-base
QT_LISTED_PACKAGE=qt6-base-dev
QT_KEY_PREFIX=qt6-wasm
QT_BUILD_SYSTEM=ninja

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
QT_CONFIGURE_OPTIONS=(-unity-build -platform wasm-emscripten -qt-host-path /usr -static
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
QT_PATCHES=(targets/web/qt-accessible-names.patch)

# qt_key_inputs: the configure options, our patches and the versions of the compiler packages with
# all they depend on.
qt_key_inputs() {
    printf '%s\n' "${QT_CONFIGURE_OPTIONS[@]}"
    cat "${QT_PATCHES[@]}"
    package_closure "${WEB_COMPILER_PACKAGES[@]}"
}

# qt_configure_arguments SOURCE BUILD PREFIX
qt_configure_arguments() {
    printf '%s\n' -prefix "$3" "${QT_CONFIGURE_OPTIONS[@]}"
}

# qt_prepare WORK SOURCE PREFIX: Qt's configure looks for emscripten in an emsdk folder; Debian
# installs it elsewhere. The stand-in stays with the installed Qt, whose toolchain file keeps
# pointing into it. The build runs with the root's own fixed HOME, where emscripten keeps the
# system libraries it builds.
qt_prepare() {
    local emsdk=$3/emsdk
    mkdir -p "$emsdk/upstream" &&
        ln -s /usr/share/emscripten "$emsdk/upstream/emscripten" &&
        echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$emsdk/.emscripten" || return 1
    printf '%s\n' HOME=/root EMSDK="$emsdk"
}

# ensure_web_qt [CACHE_ON_HOST]: sets WEB_QT_PREFIX to the installed Qt for WebAssembly, building
# it first when the cache has none for this source version, configure line and emscripten, and
# exports EMSDK, which Qt's CMake files read when a program is configured. CACHE_ON_HOST is the
# host's path of /cache, for the messages.
ensure_web_qt() {
    QT_CACHE_ON_HOST=${1:-}
    ensure_qt /cache
    WEB_QT_PREFIX=$QT_PREFIX
    export EMSDK=$WEB_QT_PREFIX/emsdk
}
