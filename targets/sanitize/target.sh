# The sanitized target (scripts/lib/targets.sh): the plain build's suites built with
# AddressSanitizer and UndefinedBehaviorSanitizer on this machine, where any report fails its
# test. It makes nothing to ship.

. targets/linux/target.sh

TARGET_SUMMARY="the suites with AddressSanitizer and UndefinedBehaviorSanitizer"
TARGET_FOLDER=build-sanitize
TARGET_PACKAGES=("${BUILD_PACKAGES[@]}")
TARGET_CMAKE_OPTIONS=(-DSTATCALC_SANITIZE=ON)
TARGET_MAKES=()
TARGET_RELEASE_ROOT=()
TARGET_TEST_ROUNDS=1
