# The Windows target (scripts/lib/targets.sh): statcalc.exe, its portable zip and its installer,
# cross-built on this machine with MinGW-w64 against a static Qt for Windows built from Debian's
# qtbase source package (targets/windows/qt.sh), the suites run under Wine.

TARGET_SUMMARY="the Windows cross build, its zip and its installer"
TARGET_FOLDER=build-windows
# The MinGW-w64 cross compilers with posix threads (not the -win32 ones, which lack std::mutex
# and would become the default compilers), what fetching and building Qt's source takes, NSIS for
# the installer and zip for the portable package.
TARGET_PACKAGES=(build-essential cmake g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 dpkg-dev xz-utils perl nsis zip)
# Wine to run the suites, an X server for starting the installed program, Windows' Latin UI font
# and a Korean one, and the tools that look into the exe and the zip.
TARGET_TEST_PACKAGES=(wine wine64 xvfb xauth xdotool fonts-wine fonts-noto-cjk icoutils unzip)
TARGET_QT_RECIPE=targets/windows/qt.sh
TARGET_CMAKE_OPTIONS=(-DCMAKE_TOOLCHAIN_FILE=targets/windows/Toolchain.cmake)
TARGET_MAKES=(statcalc-@VERSION@-win64.zip statcalc-@VERSION@-win64-setup.exe)

# target_tools FOLDER: the compiler and the linker, and the installer's compiler.
target_tools() {
    build_tools "$1"
    tool_package "installer compiler" makensis
}
