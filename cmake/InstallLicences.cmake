# Installs the licence texts of STATCALC_LICENCE_TABLE into licenses/, with NOTICE.txt made from
# the template STATCALC_NOTICE_TEMPLATE, and the project's own licence as LICENSE.txt beside it.
# Sets STATCALC_LICENCE_FILES, the file names under licenses/ (for the installer's file list); the
# notice may use STATCALC_LICENCE_INDEX (each name with what it covers) and STATCALC_QT_SOURCE (the
# Qt source package and version). Each entry of the
# table is "file name in licenses/|source|what it covers"; a source starting with qt/ is a path in
# the Qt source, whose licence files the Qt build keeps in STATCALC_QT_PREFIX/licenses.

set(STATCALC_LICENCE_FILES "")
set(STATCALC_LICENCE_INDEX "")
foreach(entry IN LISTS STATCALC_LICENCE_TABLE)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 source)
    list(GET fields 2 covers)
    string(REGEX REPLACE "^qt/" "${STATCALC_QT_PREFIX}/licenses/" source "${source}")
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "Licence text ${source} is missing; is the Qt build complete?")
    endif()
    install(FILES "${source}" DESTINATION licenses RENAME "${name}")
    list(APPEND STATCALC_LICENCE_FILES "${name}")
    string(APPEND STATCALC_LICENCE_INDEX "  ${name}\n      ${covers}\n")
endforeach()

file(READ "${STATCALC_QT_PREFIX}/source-package" STATCALC_QT_SOURCE)
string(STRIP "${STATCALC_QT_SOURCE}" STATCALC_QT_SOURCE)
configure_file(${STATCALC_NOTICE_TEMPLATE} licenses/NOTICE.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/licenses/NOTICE.txt DESTINATION licenses)
list(APPEND STATCALC_LICENCE_FILES NOTICE.txt)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
