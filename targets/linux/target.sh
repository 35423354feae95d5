# The Linux target (scripts/lib/targets.sh): the program and its suites built on this machine,
# and its Debian package. scripts/run and scripts/screenshot build their programs through it.

. targets/linux/packages.sh

TARGET_SUMMARY="the program, its suites and its Debian package, built on this machine"
TARGET_FOLDER=build
# What building a Debian package needs beyond the calculator's own dependencies: CPack works out
# the package's dependencies with dpkg-shlibdeps, and only when `file` is there to tell it which
# files are programs.
TARGET_PACKAGES=("${DESKTOP_BUILD_PACKAGES[@]}" dpkg-dev file)
# What the tests need beyond that: the validators of the desktop entry and metainfo, lintian and
# the icon tools.
TARGET_TEST_PACKAGES=("${DESKTOP_SUITE_PACKAGES[@]}" desktop-file-utils appstream lintian
    icoutils)
TARGET_MAKES=(statcalc_@VERSION@_amd64.deb)
# The release's package is built in a Debian 12 root, so that its bytes follow the root's
# packages and not the day this machine was last updated.
TARGET_RELEASE_ROOT=(bookworm amd64)
# The plain build's suites run five times over, so that a test that fails now and then fails the
# run instead of landing; the rounds add about a minute.
TARGET_TEST_ROUNDS=5
