# The browser build (Debian's emscripten, targets/web/build): the core compiled twice behind the
# page's small C entry (targets/web/WebEntry.cpp), to WebAssembly (statcalc.js, statcalc.wasm)
# and to JavaScript alone (statcalc-asmjs.js, for browsers that run no WebAssembly and for the
# page opened from a file), each served under a name with its content's digest (Page.cmake); the
# page, its form written by FormMarkup.cpp, its service worker and manifest; and the zip
# statcalc-<version>-web.zip (a folder with the page, LICENSE.txt and licenses/) made by the
# target web-package.

# The zip is made by installing into a folder; its file list says nothing.
set(CMAKE_INSTALL_MESSAGE NEVER)

# The page is downloaded on every first visit: the core is compiled and linked for size, as one
# program (link-time optimisation, which drops and merges across files what -Oz alone keeps).
target_compile_options(statcalc_core PRIVATE -Oz -flto -fno-exceptions)

# The functions of WebEntry.cpp, which the page calls by these names.
set(STATCALC_WEB_EXPORTS _statcalc_field_texts _statcalc_field_lengths _statcalc_search
    _statcalc_click _statcalc_steps _statcalc_best_by_budget _statcalc_text _statcalc_text_length)
list(JOIN STATCALC_WEB_EXPORTS "," STATCALC_WEB_EXPORT_LIST)
# The page's handle on the started module (emscripten's minimal runtime keeps its functions and
# its memory's views to itself): they as they are when the page calls it, for memory that grows
# replaces the views.
list(JOIN STATCALC_WEB_EXPORTS ", " STATCALC_WEB_EXPORT_NAMES)
set(STATCALC_CORE_ACCESS ${PROJECT_BINARY_DIR}/CoreAccess.js)
file(WRITE ${STATCALC_CORE_ACCESS} "Module['core'] = () => ({ HEAPU16, HEAP32, HEAPF32, HEAPF64, \
${STATCALC_WEB_EXPORT_NAMES} });\n")

# statcalc_add_web_core(NAME LINK_OPTIONS...): the core with its entry, as a script that defines
# statcalcCore(), a function that starts the module from the WebAssembly's bytes, which the page
# fetches itself ({ wasm }), and resolves to it, for the page alone (no file system, no node),
# with memory that grows as long texts need it. emscripten's minimal runtime and its small
# allocator are 8 kB and 7 kB smaller than the full runtime and dlmalloc; a click needs neither.
function(statcalc_add_web_core name)
    add_executable(${name} targets/web/WebEntry.cpp)
    target_compile_options(${name} PRIVATE -Oz -flto -fno-exceptions)
    target_link_libraries(${name} PRIVATE statcalc_core)
    target_link_options(${name} PRIVATE -Oz -flto -sMINIMAL_RUNTIME -sMODULARIZE
        -sEXPORT_NAME=statcalcCore -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH
        -sMALLOC=emmalloc -sEXPORTED_FUNCTIONS=${STATCALC_WEB_EXPORT_LIST}
        --post-js ${STATCALC_CORE_ACCESS} ${ARGN})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${STATCALC_CORE_ACCESS})
endfunction()
statcalc_add_web_core(statcalc)
# In one file, its memory's initial image included: a page opened from a file can load a script
# but fetch no other file.
statcalc_add_web_core(statcalc-asmjs -sWASM=0 -sSINGLE_FILE)

# The program that writes the page's form from the window's description of it, run under node
# (CMAKE_CROSSCOMPILING_EMULATOR) while the page is written; in JavaScript alone, which any node
# runs from one file.
add_executable(statcalc-form-markup targets/web/FormMarkup.cpp)
target_include_directories(statcalc-form-markup PRIVATE ${PROJECT_SOURCE_DIR})
target_link_options(statcalc-form-markup PRIVATE -sENVIRONMENT=node -sFILESYSTEM=0 -sWASM=0)

# The page and its files in the build folder, as the zip has them, so that it can be served from
# there: the icons (favicon and the installed page's), the manifest, the licences.
configure_file(targets/web/data/manifest.webmanifest.in manifest.webmanifest @ONLY)
foreach(size 32 192 512)
    configure_file(data/icons/statcalc-${size}.png statcalc-${size}.png COPYONLY)
endforeach()
configure_file(data/icons/statcalc.svg statcalc.svg COPYONLY)
configure_file(LICENSE LICENSE.txt COPYONLY)
configure_file(targets/web/data/NOTICE.txt.in licenses/NOTICE.txt @ONLY)
# emscripten's runtime (libc++, libc++abi, musl, dlmalloc, compiler-rt and its JavaScript support
# code) is linked into both cores; Debian's copyright file has all their licences.
set(STATCALC_EMSCRIPTEN_COPYRIGHT /usr/share/doc/emscripten/copyright
    CACHE FILEPATH "The licences of emscripten's runtime (Debian's emscripten)")
configure_file(${STATCALC_EMSCRIPTEN_COPYRIGHT} licenses/emscripten.txt COPYONLY)

# The files the service worker keeps: those of a visit, with the WebAssembly core under its
# content's name (Page.cmake). It takes them from what the page already fetched, where the HTTP
# cache holds this release's bytes; the home screen's large icons, the JavaScript-only core and
# the licences are fetched only when they are needed.
set(STATCALC_PAGE_FILES index.html manifest.webmanifest statcalc.svg statcalc-32.png)
# The page's scripts (targets/web/script): the head's, which asks for the core, and the body's,
# its files in the order they run: the plain functions first, the page's own last.
set(STATCALC_HEAD_SCRIPTS CoreRequest.js)
set(STATCALC_PAGE_SCRIPTS NumberText.js FieldsLink.js Comparison.js ChartScale.js GainChart.js
    Page.js)
set(STATCALC_SCRIPT_PATHS ${STATCALC_HEAD_SCRIPTS} ${STATCALC_PAGE_SCRIPTS})
list(TRANSFORM STATCALC_SCRIPT_PATHS PREPEND ${PROJECT_SOURCE_DIR}/targets/web/script/)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${PROJECT_BINARY_DIR}
        -DVERSION=${PROJECT_VERSION} -DPRODUCT_NAME=${STATCALC_PRODUCT_NAME}
        "-DCACHED_FILES=${STATCALC_PAGE_FILES}" "-DHEAD_SCRIPTS=${STATCALC_HEAD_SCRIPTS}"
        "-DSCRIPTS=${STATCALC_PAGE_SCRIPTS}"
        "-DFORM_MARKUP=${CMAKE_CROSSCOMPILING_EMULATOR};$<TARGET_FILE:statcalc-form-markup>"
        -P ${PROJECT_SOURCE_DIR}/targets/web/Page.cmake
    DEPENDS statcalc statcalc-asmjs statcalc-form-markup
        ${PROJECT_SOURCE_DIR}/targets/web/Page.cmake
        ${PROJECT_SOURCE_DIR}/targets/web/data/index.html ${PROJECT_SOURCE_DIR}/targets/web/data/sw.js.in
        ${STATCALC_SCRIPT_PATHS}
        ${PROJECT_BINARY_DIR}/manifest.webmanifest
    COMMENT "Writing the page, its service worker and the cores under their content's names"
    VERBATIM)
install(FILES
    ${PROJECT_BINARY_DIR}/index.html
    ${PROJECT_BINARY_DIR}/sw.js
    ${PROJECT_BINARY_DIR}/manifest.webmanifest
    ${PROJECT_BINARY_DIR}/statcalc.svg
    ${PROJECT_BINARY_DIR}/statcalc-32.png
    ${PROJECT_BINARY_DIR}/statcalc-192.png
    ${PROJECT_BINARY_DIR}/statcalc-512.png
    ${PROJECT_BINARY_DIR}/LICENSE.txt
    DESTINATION .)
# The cores under their content's names.
install(DIRECTORY ${PROJECT_BINARY_DIR}/named/ DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/licenses/NOTICE.txt ${PROJECT_BINARY_DIR}/licenses/emscripten.txt
    DESTINATION licenses)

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
    DEPENDS statcalc statcalc-asmjs ${PROJECT_BINARY_DIR}/index.html ${PROJECT_BINARY_DIR}/sw.js
        ${PROJECT_BINARY_DIR}/licenses/NOTICE.txt ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake
    COMMENT "Packing ${STATCALC_PACKAGE_NAME}.zip"
    VERBATIM)
add_custom_target(web-package ALL DEPENDS ${STATCALC_ZIP})

if(BUILD_TESTING)
    add_subdirectory(targets/web/tests)
endif()
