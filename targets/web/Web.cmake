# The browser build (Qt 6 for WebAssembly, targets/web/build): the program with its built-in Korean
# font, the page, and the zip statcalc-<version>-web.zip (a folder with the page, LICENSE.txt and
# licenses/) made by the target web-package.

# The zip is made by installing into a folder; its file list says nothing.
set(CMAKE_INSTALL_MESSAGE NEVER)

# The result box opens without waiting (ui/ShowSearchResult.cpp), so the program needs no asyncify.
target_link_options(statcalc PRIVATE -Oz)

# The wasm platform plugin brings the DejaVu fonts (1 MB) as a resource, which the program never
# shows: it draws every text in its own font (targets/web/WebFont.cpp). The resource is an object library
# that the plugin's target links into the program; without it Qt finds no DejaVu and goes on.
foreach(property INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS INTERFACE_SOURCES)
    get_target_property(items Qt6::QWasmIntegrationPlugin ${property})
    list(FILTER items EXCLUDE REGEX "QWasmIntegrationPlugin_resources_1")
    set_target_properties(Qt6::QWasmIntegrationPlugin PROPERTIES ${property} "${items}")
endforeach()

# The font: NanumGothic cut to ASCII and every character that the sources of the texts the program
# shows contain (the form, the report, the box), so that a new label cannot miss its glyphs.
set(STATCALC_FONT_SOURCE /usr/share/fonts/truetype/nanum/NanumGothic.ttf
    CACHE FILEPATH "The Korean font the browser build carries a cut of (Debian's fonts-nanum)")
set(STATCALC_FONT_TEXTS
    ${PROJECT_SOURCE_DIR}/ui/MainWindowForm.cpp
    ${PROJECT_SOURCE_DIR}/ui/ShowSearchResult.cpp
    ${PROJECT_SOURCE_DIR}/search/ResultText.cpp)
set(STATCALC_FONT ${PROJECT_BINARY_DIR}/fonts/NanumGothic.ttf)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${STATCALC_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/fonts
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/targets/web/subset-font.py
        ${STATCALC_FONT_SOURCE} ${STATCALC_FONT} "statcalc Hangul" ${STATCALC_FONT_TEXTS}
    # Qt's resource compiler stores the file's time in the program: the commit's
    # (cmake/Reproducible.cmake).
    COMMAND touch -d @${STATCALC_SOURCE_DATE_EPOCH} ${STATCALC_FONT}
    DEPENDS ${PROJECT_SOURCE_DIR}/targets/web/subset-font.py ${STATCALC_FONT_SOURCE}
        ${STATCALC_FONT_TEXTS}
    COMMENT "Cutting the built-in Korean font"
    VERBATIM)
target_sources(statcalc PRIVATE targets/web/WebFont.cpp)
qt_add_resources(statcalc webfont PREFIX /fonts BASE ${PROJECT_BINARY_DIR}/fonts
    FILES ${STATCALC_FONT})

# The page: index.html loads Qt's loader and the program, with the sizes of its files for the
# progress bar; sw.js keeps the files for use without a network; the manifest lets a phone install
# the page. The icon is the favicon and the installed page's icon. Both are written once the
# program is linked (targets/web/Page.cmake).
configure_file(targets/web/data/manifest.webmanifest.in manifest.webmanifest @ONLY)
foreach(size 32 192 512)
    configure_file(data/icons/statcalc-${size}.png statcalc-${size}.png COPYONLY)
endforeach()
configure_file(data/icons/statcalc.svg statcalc.svg COPYONLY)
# The footer's licences, also beside the page in the build folder.
configure_file(${QT6_INSTALL_PREFIX}/licenses/LICENSES/LGPL-3.0-only.txt
    licenses/Qt-LGPL-3.0.txt COPYONLY)
configure_file(/usr/share/doc/fonts-nanum/copyright licenses/NanumGothic.txt COPYONLY)
set(STATCALC_PAGE_FILES index.html manifest.webmanifest qtloader.js statcalc.js statcalc.wasm
    statcalc.svg statcalc-32.png statcalc-192.png statcalc-512.png licenses/NOTICE.txt
    licenses/Qt-LGPL-3.0.txt licenses/NanumGothic.txt)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${PROJECT_BINARY_DIR}
        -DVERSION=${PROJECT_VERSION} -DPRODUCT_NAME=${STATCALC_PRODUCT_NAME}
        "-DCACHED_FILES=${STATCALC_PAGE_FILES}"
        -P ${PROJECT_SOURCE_DIR}/targets/web/Page.cmake
    DEPENDS statcalc ${PROJECT_SOURCE_DIR}/targets/web/Page.cmake
        ${PROJECT_SOURCE_DIR}/targets/web/data/index.html ${PROJECT_SOURCE_DIR}/targets/web/data/sw.js.in
        ${PROJECT_BINARY_DIR}/manifest.webmanifest ${PROJECT_BINARY_DIR}/licenses/NOTICE.txt
    COMMENT "Writing the page and its service worker"
    VERBATIM)
# Opened from a file: address, a page may load scripts but fetch nothing: for that case the
# program comes also as a script, statcalc.wasm.js, in base64. Served pages never load it.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/statcalc.wasm.js
    COMMAND sh -c "{ printf 'window.statcalcWasm = \"'; base64 -w 0 statcalc.wasm; printf '\";\\n'; } >statcalc.wasm.js"
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS statcalc
    COMMENT "Writing the program as a script, for the page opened from a file"
    VERBATIM)
install(FILES
    ${PROJECT_BINARY_DIR}/index.html
    ${PROJECT_BINARY_DIR}/sw.js
    ${PROJECT_BINARY_DIR}/statcalc.wasm.js
    ${PROJECT_BINARY_DIR}/manifest.webmanifest
    ${PROJECT_BINARY_DIR}/qtloader.js
    ${PROJECT_BINARY_DIR}/statcalc.js
    ${PROJECT_BINARY_DIR}/statcalc.wasm
    ${PROJECT_BINARY_DIR}/statcalc.svg
    ${PROJECT_BINARY_DIR}/statcalc-32.png
    ${PROJECT_BINARY_DIR}/statcalc-192.png
    ${PROJECT_BINARY_DIR}/statcalc-512.png
    DESTINATION .)

# The licences: Qt and what it bundles are linked into statcalc.wasm, with emscripten's runtime,
# and the font is a cut of NanumGothic. Each entry is "file name in licenses/|source|what it
# covers"; a source starting with qt/ is a path in the Qt source, whose licence files the Qt build
# keeps in <prefix>/licenses.
set(STATCALC_QT_PREFIX ${QT6_INSTALL_PREFIX})
set(STATCALC_LICENCE_TABLE
    "Qt-LGPL-3.0.txt|qt/LICENSES/LGPL-3.0-only.txt|Qt 6 (Core, Gui, Widgets, the wasm platform plugin, the Fusion style), used under the LGPL 3"
    "Qt-GPL-3.0.txt|qt/LICENSES/GPL-3.0-only.txt|the GPL 3, which the LGPL 3 supplements"
    "Qt-GPL-2.0.txt|qt/LICENSES/GPL-2.0-only.txt|the GPL 2, Qt's other licence"
    # QtCore
    "zlib.txt|qt/src/3rdparty/zlib/LICENSE|zlib (in QtCore)"
    "double-conversion.txt|qt/src/3rdparty/double-conversion/LICENSE|double-conversion (in QtCore)"
    "pcre2.txt|qt/src/3rdparty/pcre2/LICENCE|PCRE2 (in QtCore)"
    "pcre2-sljit.txt|qt/src/3rdparty/pcre2/LICENCE-SLJIT|the SLJIT compiler of PCRE2 (in QtCore)"
    "tinycbor.txt|qt/src/3rdparty/tinycbor/LICENSE|TinyCBOR (in QtCore)"
    "rfc6234.txt|qt/src/3rdparty/rfc6234/LICENSE|the SHA-384 and SHA-512 code of RFC 6234 (in QtCore)"
    "easing.txt|qt/src/3rdparty/easing/LICENSE|Robert Penner's easing equations (in QtCore)"
    "blake2.txt|qt/src/3rdparty/blake2/COPYING|BLAKE2 (in QtCore), under CC0 1.0"
    "unicode.txt|qt/LICENSES/Unicode-3.0.txt|the Unicode Character Database and CLDR data (in QtCore)"
    # QtGui and the platform plugin
    "libpng.txt|qt/src/3rdparty/libpng/LICENSE|libpng (in QtGui)"
    "freetype.txt|qt/LICENSES/FTL.txt|FreeType, used under the FreeType License (in QtGui), and Qt's gray rasterizer, which derives from it"
    "freetype-zlib.txt|qt/src/3rdparty/freetype/ZLIB-LICENSE.txt|FreeType's copy of zlib (in QtGui)"
    "freetype-bdf.txt|qt/src/3rdparty/freetype/BDF-LICENSE.txt|FreeType's BDF driver (in QtGui)"
    "freetype-pcf.txt|qt/src/3rdparty/freetype/PCF-LICENSE.txt|FreeType's PCF driver (in QtGui)"
    "harfbuzz.txt|qt/src/3rdparty/harfbuzz-ng/COPYING|HarfBuzz (in QtGui)"
    "icc-srgb.txt|qt/src/3rdparty/icc/LICENSE.txt|the sRGB colour profile (in QtGui)"
    "image-scaling.txt|qt/src/gui/painting/QIMAGETRANSFORM_LICENSE.txt|the smooth image scaling from Imlib2 (in QtGui)"
    "x-consortium.txt|qt/src/gui/painting/XCONSORTIUM_LICENSE.txt|the region code from the X server (in QtGui)"
    "aglfn.txt|qt/src/gui/text/AGLFN_LICENSE.txt|the Adobe Glyph List For New Fonts (in QtGui)"
    # The compiler's runtime and the font
    "emscripten.txt|/usr/share/doc/emscripten/copyright|emscripten's runtime: its JavaScript support code, musl libc, libc++, libc++abi, compiler-rt and dlmalloc (Debian's emscripten)"
    "NanumGothic.txt|/usr/share/doc/fonts-nanum/copyright|the built-in Korean font \"statcalc Hangul\", a cut of NanumGothic, under the SIL Open Font License 1.1 (Debian's fonts-nanum)")
set(STATCALC_NOTICE_TEMPLATE targets/web/data/NOTICE.txt.in)
include(cmake/Licences.cmake)

# The zip holds one folder, packed so that the same commit gives the same bytes
# (cmake/ReproducibleZip.cmake).
set(STATCALC_PACKAGE_NAME statcalc-${PROJECT_VERSION}-web)
set(STATCALC_ZIP ${PROJECT_BINARY_DIR}/${STATCALC_PACKAGE_NAME}.zip)
add_custom_command(OUTPUT ${STATCALC_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/stage
    COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR}
        --prefix ${PROJECT_BINARY_DIR}/stage/${STATCALC_PACKAGE_NAME}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${PROJECT_BINARY_DIR}/stage -DFOLDER=${STATCALC_PACKAGE_NAME}
        -DZIP=${STATCALC_ZIP} -DSOURCE_DATE_EPOCH=${STATCALC_SOURCE_DATE_EPOCH}
        -P ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake
    DEPENDS statcalc ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/sw.js
        ${PROJECT_BINARY_DIR}/statcalc.wasm.js
        ${PROJECT_BINARY_DIR}/licenses/NOTICE.txt ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake
    COMMENT "Packing ${STATCALC_PACKAGE_NAME}.zip"
    VERBATIM)
add_custom_target(web-package ALL DEPENDS ${STATCALC_ZIP})
