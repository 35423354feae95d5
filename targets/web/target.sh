# The browser target (scripts/lib/targets.sh): the calculator's core compiled with Debian's own
# emscripten on this machine, for WebAssembly and for JavaScript alone, the page, and the zip to
# put on any web server; its tests run the page in Chromium, Firefox ESR, WebKitGTK and, at a
# phone's size, WPE WebKit.

TARGET_SUMMARY="the browser version: the core for WebAssembly and JavaScript, the page and its zip"
TARGET_FOLDER=build-web
# Debian's emscripten (with node-acorn, which its optimiser loads), CMake and Ninja, zip, and
# brotli for the sizes.
TARGET_PACKAGES=(emscripten node-acorn binaryen cmake ninja-build zip brotli)
# node, the engines, the virtual display that WebKitGTK draws into, having no headless mode, and
# the headless Wayland compositor that WPE WebKit (its WebDriver and its browser, cog) draws into
# at a phone's size. puppeteer-core and selenium-webdriver come from
# targets/web/tests/package-lock.json (`npm ci --ignore-scripts`); npm is Debian's package `npm`
# beside Debian's nodejs, but a nodejs that bundles npm conflicts with it, so it is installed only
# where no npm came with node.
TARGET_TEST_PACKAGES=(nodejs chromium firefox-esr webkit2gtk-driver xvfb
    wpewebkit-driver cog weston)
command -v npm >/dev/null || TARGET_TEST_PACKAGES+=(npm)
TARGET_CMAKE_OPTIONS=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
TARGET_MAKES=(statcalc-@VERSION@-web.zip)

# emscripten's optimiser loads Debian's acorn, which a node from elsewhere does not look for.
TARGET_ENVIRONMENT=(NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH})

# The build runs a program of its own under node (the page's form, FormMarkup.cpp): emcmake's
# default emulator adds --experimental-wasm-threads, an option that node 20 refuses.
target_configure() {
    local folder=$1
    shift
    emcmake cmake -S . -B "$folder" "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)" "$@" \
        >/dev/null
}

target_built() {
    echo "Sizes as served, compressed with gzip -9 and brotli:"
    (
        cd "$1" || exit
        for file in index.html sw.js statcalc.*.js statcalc.*.wasm statcalc-asmjs.*.js \
            statcalc-*-web.zip; do
            printf "%-36s %9d bytes, %9d gzip -9, %9d brotli\n" "$file" "$(stat -c %s "$file")" \
                "$(gzip -9 -n -c "$file" | wc -c)" "$(brotli -c "$file" | wc -c)"
        done
    )
}

# install_test_drivers: the test drivers from npm, as the lock file names them. Debian's npm 9, run
# as root, keeps the owners that the packages' tarballs record (501, 1000), which are nobody here:
# the files are made root's, as everything a run of root's leaves.
install_test_drivers() {
    npm ci --prefix targets/web/tests --ignore-scripts --no-audit --no-fund --loglevel=error
    [ "$(id -u)" -ne 0 ] || chown -R --no-dereference 0:0 targets/web/tests/node_modules
}

target_tests() {
    install_test_drivers
    # The engines' tests side by side, whatever the cores: each mostly waits on its browser.
    ctest --test-dir "$1" --output-on-failure --parallel 4
}

# target_tools FOLDER: em++, and the clang and wasm-ld it drives as the compiler and the linker;
# Debian's emscripten names LLVM's tools with their version (clang++-19, wasm-ld-19).
target_tools() {
    local compiler llvm
    compiler=$(build_compiler "$1")
    llvm=$(em-config LLVM_ROOT)
    tool_package "C++ compiler" "$compiler"
    tool_package "  driving" "$llvm/clang++$(emscripten_version_suffix CLANG_ADD_VERSION)"
    tool_package "linker" "$llvm/wasm-ld$(emscripten_version_suffix LLVM_ADD_VERSION)"
}

# emscripten_version_suffix SETTING: "-VERSION" when emscripten's configuration sets SETTING to a
# version, else nothing.
emscripten_version_suffix() {
    local version
    version=$(em-config "$1" 2>/dev/null) || true
    [[ ! $version =~ ^[0-9]+$ ]] || echo "-$version"
}
