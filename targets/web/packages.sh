# Sourced by the scripts: the Debian packages of the browser build, installed on the machine
# itself.

# Debian's emscripten (with node-acorn, which its optimiser loads), CMake and Ninja, zip, and
# brotli for the sizes.
WEB_PACKAGES=(emscripten node-acorn binaryen cmake ninja-build zip brotli)

# The packages whose versions decide what the build produces: emscripten and the build tools,
# recorded with all they depend on (the clang, lld, LLVM and binaryen that emscripten runs, of
# whichever version the Debian release pairs with it).
WEB_COMPILER_PACKAGES=(emscripten cmake ninja-build)

# What the page's tests need on the machine itself: node, the three engines, and the virtual display
# that WebKitGTK draws into, having no headless mode. puppeteer-core and selenium-webdriver come
# from targets/web/tests/package-lock.json (`npm ci --ignore-scripts`); npm is Debian's package
# `npm` beside Debian's nodejs, but a nodejs that bundles npm conflicts with it, so it is not listed
# (WEB_NPM_PACKAGE is installed only where no npm came with node).
WEB_TEST_PACKAGES=(nodejs chromium firefox-esr webkit2gtk-driver xvfb)
WEB_NPM_PACKAGE=npm
