# Sourced by the scripts: the Debian packages of the Qt 6 build, installed in its Debian 13 root.

# What the Qt 6 build puts in its Debian 13 root (targets/qt6/build): the compiler, CMake and
# Ninja, Debian's Qt 6 (qt6-base-dev brings Widgets, Test and the host tools), a Korean font for
# measuring the labels, and the validators of the desktop entry and metainfo that the install
# test runs.
QT6_ROOT_PACKAGES=(g++ cmake ninja-build qt6-base-dev fonts-noto-cjk desktop-file-utils appstream)
