# Sourced by the scripts: the Debian packages of the browser build, installed on the machine
# itself.

# Debian's emscripten (with node-acorn, which its optimiser loads), CMake and Ninja, zip, brotli
# for the sizes, and Chromium with node for the tests; and npm for the tests' drivers, where no
# npm came with node (WEB_NPM_PACKAGE: a node from elsewhere brings its own, which Debian's npm
# would conflict with).
WEB_PACKAGES=(emscripten node-acorn binaryen cmake ninja-build zip brotli nodejs chromium)
WEB_NPM_PACKAGE=npm

# The packages whose versions decide what the build produces: emscripten with the clang, lld,
# LLVM and binaryen it runs, and the build tools.
WEB_COMPILER_PACKAGES=(emscripten binaryen clang-14 lld-14 llvm-14 cmake ninja-build)
