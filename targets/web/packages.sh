# Sourced by the scripts: the Debian packages of the browser build, installed on the machine
# itself.

# Debian's emscripten (with node-acorn, which its optimiser loads), CMake and Ninja, zip, brotli
# for the sizes, and Chromium with node and npm for the tests.
WEB_PACKAGES=(emscripten node-acorn binaryen cmake ninja-build zip brotli nodejs npm chromium)

# The packages whose versions decide what the build produces: emscripten with the clang, lld,
# LLVM and binaryen it runs, and the build tools.
WEB_COMPILER_PACKAGES=(emscripten binaryen clang-14 lld-14 llvm-14 cmake ninja-build)
