# The Qt 6 target (scripts/lib/targets.sh): the desktop program and its suites built with Debian
# 13's Qt 6 in a Debian 13 root of its own, so that this machine's packages stay as they are
# whatever release it runs. The program ships built with Qt 5: this build shows that the same
# sources build and behave the same with Qt 6. It makes nothing to ship.

TARGET_SUMMARY="the desktop build with Debian 13's Qt 6 in its Debian root"
TARGET_FOLDER=build-qt6
TARGET_ROOT=(trixie qt6)
# The compiler, CMake and Ninja, Debian's Qt 6 (qt6-base-dev brings Widgets, Test and the host
# tools).
TARGET_PACKAGES=(g++ cmake ninja-build qt6-base-dev)
# A Korean font for measuring the labels, and the validators of the desktop entry and metainfo
# that the install test runs.
TARGET_TEST_PACKAGES=(fonts-noto-cjk desktop-file-utils appstream)
TARGET_CMAKE_OPTIONS=(-G Ninja -DSTATCALC_QT=Qt6)
# Run as root, scripts/test runs this target as an ordinary user, so that making and using a root
# without root is tested too: this one, since the release needs the other roots in root's own
# cache anyway, and a first run then makes no root twice.
TARGET_TEST_AS_USER=yes
