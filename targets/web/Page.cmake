# Run as a script (cmake -P) once the core is linked: writes the page and its service worker into
# BINARY_DIR from the templates in SOURCE_DIR/targets/web/data. The page gets the product's name
# (PRODUCT_NAME), its VERSION and its form, as the command FORM_MARKUP prints it (FormMarkup.cpp);
# the service worker gets the list of files it keeps
# (CACHED_FILES, relative to BINARY_DIR) and its release name: VERSION and a digest of those
# files, so that any change to any of them makes a new release.

set(PROJECT_VERSION ${VERSION})
set(STATCALC_PRODUCT_NAME ${PRODUCT_NAME})
execute_process(COMMAND ${FORM_MARKUP} OUTPUT_VARIABLE STATCALC_FORM_MARKUP
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${SOURCE_DIR}/targets/web/data/index.html ${BINARY_DIR}/index.html @ONLY)

set(digests "")
set(quoted "")
foreach(file IN LISTS CACHED_FILES)
    file(SHA256 ${BINARY_DIR}/${file} digest)
    string(APPEND digests "${digest}  ${file}\n")
    list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(STATCALC_RELEASE ${VERSION}-${digest})
list(JOIN quoted ", " STATCALC_CACHED_FILES)
configure_file(${SOURCE_DIR}/targets/web/data/sw.js.in ${BINARY_DIR}/sw.js @ONLY)
