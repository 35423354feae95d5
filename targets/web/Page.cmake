# Run as a script (cmake -P) once the cores are linked: writes the page and its service worker into
# BINARY_DIR from the templates in SOURCE_DIR/targets/web/data.
#
# The cores' files get names that change with their content (statcalc.<digest>.js and so on),
# copied beside the build's own and into BINARY_DIR/named/, which the zip takes: a browser or a
# host that keeps a file under its name can never hand one release's page another release's core.
# The page gets the product's name (PRODUCT_NAME), its VERSION, its form, as the command
# FORM_MARKUP prints it (FormMarkup.cpp), and the cores' names. The service worker gets the files
# it keeps (CACHED_FILES, relative to BINARY_DIR, and the WebAssembly core's two) with the SHA-256
# of each, and its release name: VERSION and a digest of those files, so that any change to any of
# them makes a new release.

set(PROJECT_VERSION ${VERSION})
set(STATCALC_PRODUCT_NAME ${PRODUCT_NAME})

file(REMOVE_RECURSE ${BINARY_DIR}/named)
file(GLOB stale ${BINARY_DIR}/statcalc.*.js ${BINARY_DIR}/statcalc.*.wasm
    ${BINARY_DIR}/statcalc-asmjs.*.js)
if(stale)
    file(REMOVE ${stale})
endif()
# content_named(VARIABLE FILE): copies FILE (in BINARY_DIR) to its content's name, which VARIABLE
# gets.
function(content_named variable file)
    file(SHA256 ${BINARY_DIR}/${file} digest)
    string(SUBSTRING ${digest} 0 16 digest)
    string(REGEX REPLACE "\\.([a-z]+)$" ".${digest}.\\1" named ${file})
    configure_file(${BINARY_DIR}/${file} ${BINARY_DIR}/${named} COPYONLY)
    configure_file(${BINARY_DIR}/${file} ${BINARY_DIR}/named/${named} COPYONLY)
    set(${variable} ${named} PARENT_SCOPE)
endfunction()
content_named(STATCALC_CORE_SCRIPT statcalc.js)
content_named(STATCALC_CORE_WASM statcalc.wasm)
content_named(STATCALC_CORE_ASMJS statcalc-asmjs.js)

# without_comments(FILE): FILE as it is served, without the comments written for its developers,
# which every first visit would download: HTML's, CSS's, and JavaScript's on lines of their own
# (comments hold no "<", ">" or "*" of their own, so that these patterns find their ends).
function(without_comments file)
    file(READ ${file} text)
    string(REGEX REPLACE "<!--[^>]*-->\n?" "" text "${text}")
    string(REGEX REPLACE "/\\*[^*]*\\*/\n?" "" text "${text}")
    string(REGEX REPLACE "(^|\n) *//[^\n]*" "" text "${text}")
    file(WRITE ${file} "${text}")
endfunction()

execute_process(COMMAND ${FORM_MARKUP} OUTPUT_VARIABLE STATCALC_FORM_MARKUP
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${SOURCE_DIR}/targets/web/data/index.html ${BINARY_DIR}/index.html @ONLY)
without_comments(${BINARY_DIR}/index.html)

set(digests "")
set(entries "")
foreach(file IN LISTS CACHED_FILES ITEMS ${STATCALC_CORE_SCRIPT} ${STATCALC_CORE_WASM})
    file(SHA256 ${BINARY_DIR}/${file} digest)
    string(APPEND digests "${digest}  ${file}\n")
    list(APPEND entries "['${file}', '${digest}']")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(STATCALC_RELEASE ${VERSION}-${digest})
list(JOIN entries ",\n    " STATCALC_CACHED_FILES)
configure_file(${SOURCE_DIR}/targets/web/data/sw.js.in ${BINARY_DIR}/sw.js @ONLY)
without_comments(${BINARY_DIR}/sw.js)
