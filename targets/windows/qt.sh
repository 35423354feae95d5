# The Windows target's Qt recipe (TARGET_QT_RECIPE in targets/windows/target.sh): a static Qt for
# 64-bit Windows, cross-built once from Debian's qtbase source package by the driver in
# scripts/lib/qt.sh and kept in a cache outside the clone ($STATCALC_QT_CACHE, by default
# ~/.cache/statcalc).

QT_NAME="Qt for Windows"
QT_SOURCE_PACKAGE=qtbase-opensource-src
QT_LISTED_PACKAGE=qtbase5-dev
QT_KEY_PREFIX=windows-qt
QT_PATCHES=()
# The MinGW-w64 C and C++ compilers and the Windows headers and libraries: with all they depend
# on (binutils among them), the packages whose versions decide what the build produces.
QT_KEY_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)
QT_BUILD_SYSTEM="make"
# What a build with these options compiles: 1060 files of Debian 12's qtbase 5.15.8.
QT_TYPICAL_COMPILES=1060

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

# Where the libraries think they are installed, and where the compiler's output says their source
# and build folders were: fixed paths, so that a Qt built in any folder gives the same bytes (the
# prefix is stored in QtCore, and the bundled code's assertions name their source files). Only
# -extprefix, the folder Qt is really installed into, differs from one cache to another.
QT_RECORDED_PREFIX=/opt/statcalc-qt
QT_RECORDED_SOURCE=/usr/src/statcalc-qt/source
QT_RECORDED_BUILD=/usr/src/statcalc-qt/build

# qt_configure_arguments SOURCE BUILD PREFIX: the recorded folders, the real one to install into,
# and the options.
qt_configure_arguments() {
    local maps="-ffile-prefix-map=$1=$QT_RECORDED_SOURCE -ffile-prefix-map=$2=$QT_RECORDED_BUILD"
    printf '%s\n' -prefix "$QT_RECORDED_PREFIX" "QMAKE_CFLAGS+=$maps" "QMAKE_CXXFLAGS+=$maps" \
        -extprefix "$3" "${QT_CONFIGURE_OPTIONS[@]}"
}

# qt_prepare WORK SOURCE PREFIX: Qt's mkspec names the compilers by the CROSS_COMPILE prefix
# alone; shims in WORK/bin, first on the build's PATH, make sure it gets the posix-thread variant
# whatever the system's alternatives say.
qt_prepare() {
    local tool
    mkdir -p "$1/bin"
    for tool in gcc g++; do
        ln -s "/usr/bin/x86_64-w64-mingw32-$tool-posix" "$1/bin/x86_64-w64-mingw32-$tool" || return 1
    done
    echo "PATH=$1/bin:$QT_BUILD_PATH"
}
