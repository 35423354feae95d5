# Sourced by the scripts: the Debian packages of the arm64 build, installed in its Debian root.

# What the arm64 build puts in its Debian root (targets/arm64/build): the cross compilers, Qt's arm64
# libraries with the host's moc beside them, make and CMake, qemu-user to run the tests, and what
# the install and package tests use (a Korean font for measuring the labels, the validators, the
# package tools and lintian).
ARM64_ROOT_PACKAGES=(crossbuild-essential-arm64 make cmake qtbase5-dev:arm64 qtbase5-dev-tools
    qemu-user-static fonts-noto-cjk desktop-file-utils appstream dpkg-dev file lintian)

