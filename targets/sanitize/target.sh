# The sanitized target (scripts/lib/targets.sh): the plain build's suites built with
# AddressSanitizer and UndefinedBehaviorSanitizer on this machine, where any report fails its
# test. It builds the linux target's program, with that target's packages, and makes nothing to
# ship.

. targets/linux/packages.sh

TARGET_SUMMARY="the suites with AddressSanitizer and UndefinedBehaviorSanitizer"
TARGET_FOLDER=build-sanitize
TARGET_PACKAGES=("${DESKTOP_BUILD_PACKAGES[@]}")
TARGET_TEST_PACKAGES=("${DESKTOP_SUITE_PACKAGES[@]}")
TARGET_CMAKE_OPTIONS=(-DSTATCALC_SANITIZE=ON)
