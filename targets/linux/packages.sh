# Sourced by the scripts: the Debian packages that building, testing and packing the Linux
# program need on the machine that builds it.

# What building the calculator needs.
BUILD_PACKAGES=(build-essential cmake qtbase5-dev)

# What fuzzing needs: clang with its sanitizer and libFuzzer runtime. The unversioned names follow
# each Debian release's default clang.
FUZZ_PACKAGES=(clang libclang-rt-dev)

# What the tests need beyond that: Korean glyphs for measuring the labels, the validators of the
# desktop entry and metainfo, the package tools and lintian, the icon and Windows resource tools,
# and what fuzzing needs.
TEST_PACKAGES=(fonts-noto-cjk desktop-file-utils appstream dpkg-dev file lintian icoutils
    binutils-mingw-w64-x86-64 "${FUZZ_PACKAGES[@]}")

# What building a Debian package needs beyond the calculator's own dependencies: CPack works out
# the package's dependencies with dpkg-shlibdeps, and only when `file` is there to tell it which
# files are programs.
DEB_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev file)

