# The arm64 target (scripts/lib/targets.sh): the program and its suites cross-built for 64-bit ARM
# Linux in a Debian 12 root of its own, the suites run under qemu-user there, and its Debian
# package. Another architecture's libraries beside the machine's own must have exactly the same
# versions, so on a machine whose packages lag the archive installing them would upgrade libc6 and
# some 25 more; in the root all of them come from the archive at once, and this machine's packages
# stay as they are.

TARGET_SUMMARY="the arm64 cross build in its Debian root, its suites under qemu-user and its package"
TARGET_FOLDER=build-arm64
TARGET_ROOT=(bookworm arm64)
# The cross compilers, Qt's arm64 libraries with the host's moc beside them, make and CMake, and
# what packing needs.
TARGET_PACKAGES=(crossbuild-essential-arm64 make cmake qtbase5-dev:arm64 qtbase5-dev-tools
    dpkg-dev file)
# qemu-user to run the suites, and what the install and package tests use: a Korean font for
# measuring the labels, the validators, lintian.
TARGET_TEST_PACKAGES=(qemu-user-static fonts-noto-cjk desktop-file-utils appstream lintian)
TARGET_CMAKE_OPTIONS=(-DCMAKE_TOOLCHAIN_FILE=targets/arm64/Toolchain.cmake)
TARGET_MAKES=(statcalc_@VERSION@_arm64.deb)
