# Sourced by the scripts: the Debian packages of the Windows build, installed on this machine.

# What the Windows build needs (targets/windows/build): the MinGW-w64 cross compilers with posix
# threads (not the -win32 ones, which lack std::mutex and would become the default compilers),
# what fetching and building Qt's source takes, NSIS for the installer, zip for the portable
# package, and Wine to run the result.
WINDOWS_BUILD_PACKAGES=(build-essential cmake g++-mingw-w64-x86-64-posix
    gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev xz-utils perl nsis zip)
WINDOWS_PACKAGES=("${WINDOWS_BUILD_PACKAGES[@]}" wine wine64)

# What its tests need beyond that: an X server for starting the installed program, Windows' Latin
# UI font and a Korean one, and the tools that look into the exe and the zip.
WINDOWS_TEST_PACKAGES=(xvfb xauth xdotool fonts-wine fonts-noto-cjk icoutils unzip)

# The MinGW-w64 C and C++ compilers and the Windows headers and libraries: with all they depend
# on (binutils among them), the packages whose versions decide what the build produces.
WINDOWS_COMPILER_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)
