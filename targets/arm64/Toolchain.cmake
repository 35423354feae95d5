# Cross-compiles for 64-bit ARM Linux with Debian's aarch64-linux-gnu compilers against Qt's arm64
# packages installed beside them, as in the Debian root that targets/arm64/build sets up:
# cmake -DCMAKE_TOOLCHAIN_FILE=targets/arm64/Toolchain.cmake.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and CMake packages are found in the arm64 multiarch folders
# (/usr/lib/aarch64-linux-gnu), through the compiler's library architecture. Qt's arm64 package
# files name moc in /usr/lib/qt5/bin, where qtbase5-dev-tools puts the amd64 one.

# ctest runs the test programs under qemu-user, named outright rather than left to binfmt_misc,
# which need not be set up. It finds the arm64 loader and libraries where multiarch put them.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

# The package is for arm64, whatever dpkg says this machine is.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
