# Sourced by the scripts: the Debian packages of the browser build, installed in its Debian 13
# root.

# What the browser build needs in its Debian 13 root (targets/web/build): emscripten, Debian's Qt 6 for
# the host tools of the same version, what fetching and building Qt's source takes, the Korean
# font and fontTools to cut it, zip, brotli for the sizes, and Chromium with node for the tests.
# The machine itself needs only debootstrap.
WEB_ROOT_PACKAGES=(emscripten qt6-base-dev qt6-base-dev-tools cmake ninja-build dpkg-dev xz-utils
    fonts-nanum python3-fonttools zip brotli nodejs chromium)

# Emscripten and the host Qt whose moc, rcc and CMake files the build uses, and the build tools:
# with all they depend on (clang, lld, LLVM, binaryen, node and python3 among them), the packages
# whose versions decide what the build produces.
WEB_COMPILER_PACKAGES=(emscripten binaryen qt6-base-dev qt6-base-dev-tools cmake ninja-build)

# What the page's tests need on the machine itself: node, the three engines, and the virtual display
# that WebKitGTK draws into, having no headless mode. puppeteer-core and selenium-webdriver come
# from targets/web/tests/package-lock.json (`npm ci --ignore-scripts`); npm is Debian's package
# `npm` beside Debian's nodejs, but a nodejs that bundles npm conflicts with it, so it is not listed.
WEB_TEST_PACKAGES=(nodejs chromium firefox-esr webkit2gtk-driver xvfb)
