# The Linux target (scripts/lib/targets.sh): the program and its suites built on this machine,
# and its Debian package. Its package lists serve scripts/run, scripts/fuzz and scripts/screenshot
# too.

# What building the calculator needs.
BUILD_PACKAGES=(build-essential cmake qtbase5-dev)

# What fuzzing needs: clang with its sanitizer and libFuzzer runtime. The unversioned names follow
# each Debian release's default clang.
FUZZ_PACKAGES=(clang libclang-rt-dev)

# What building a Debian package needs beyond the calculator's own dependencies: CPack works out
# the package's dependencies with dpkg-shlibdeps, and only when `file` is there to tell it which
# files are programs.
DEB_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev file)

TARGET_SUMMARY="the program, its suites and its Debian package, built on this machine"
TARGET_FOLDER=build
TARGET_PACKAGES=("${DEB_PACKAGES[@]}")
# What the tests need beyond that: Korean glyphs for measuring the labels, the validators of the
# desktop entry and metainfo, lintian, the icon and Windows resource tools, and what fuzzing needs.
TARGET_TEST_PACKAGES=(fonts-noto-cjk desktop-file-utils appstream lintian icoutils
    binutils-mingw-w64-x86-64 "${FUZZ_PACKAGES[@]}")
TARGET_MAKES=(statcalc_@VERSION@_amd64.deb)
# The release's package is built in a Debian 12 root, so that its bytes follow the root's
# packages and not the day this machine was last updated.
TARGET_RELEASE_ROOT=(bookworm amd64)
# The plain build's suites run five times over, so that a test that fails now and then fails the
# run instead of landing; the rounds add about a minute.
TARGET_TEST_ROUNDS=5
