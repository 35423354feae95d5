# Installation as a desktop application, and the Debian package.

# Where the project is published is for whoever publishes it to say: nothing names an address
# unless it is set. Debian requires a well-formed maintainer address, so the contact defaults to
# one in a domain reserved for examples.
set(STATCALC_HOMEPAGE_URL "" CACHE STRING
    "Address of the project's home page, for the metainfo and the package (none if empty)")
set(STATCALC_SCREENSHOT_BASE_URL "" CACHE STRING
    "Address under which docs/window.png and docs/result.png are published (none if empty)")
set(STATCALC_PACKAGE_CONTACT "statcalc maintainers <maintainers@example.org>" CACHE STRING
    "Maintainer of the Debian package, as: name <address>")

# The installed files and the Debian package are tested there (the suites need nothing of Linux's
# own to run).
set(STATCALC_PLATFORM_TESTS ${PROJECT_SOURCE_DIR}/targets/linux/tests)

install(TARGETS statcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(CMAKE_SYSTEM_NAME STREQUAL Linux)
    # Binds every symbol at start-up, so that the whole relocation table can be made read-only.
    target_link_options(statcalc PRIVATE LINKER:-z,now)
endif()

configure_file(targets/linux/data/statcalc.desktop.in ${STATCALC_APP_ID}.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${STATCALC_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The release date is written once, in the changelog's latest entry (as Debian wants it, in the
# form of RFC 5322); the metainfo takes it from there as YYYY-MM-DD. The entry's version is the
# record of a release and stays as written; it must be the project's.
set(changelog_template ${PROJECT_SOURCE_DIR}/targets/linux/data/debian/changelog.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog_template})
file(STRINGS ${changelog_template} latest_heading REGEX "^statcalc " LIMIT_COUNT 1)
if(NOT latest_heading MATCHES "^statcalc \\(([^)]*)\\) "
        OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The latest entry of ${changelog_template} is not of version "
        "${PROJECT_VERSION} (project() in CMakeLists.txt): ${latest_heading}")
endif()
file(STRINGS ${changelog_template} latest_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT latest_trailer MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "No date in the latest entry of ${changelog_template}: ${latest_trailer}")
endif()
set(release_day ${CMAKE_MATCH_1})
set(release_year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} release_month)
if(release_month EQUAL -1)
    message(FATAL_ERROR "No month ${CMAKE_MATCH_2} in the date of ${changelog_template}")
endif()
math(EXPR release_month "${release_month} + 1")
foreach(part release_month release_day)
    string(LENGTH "${${part}}" length)
    if(length EQUAL 1)
        set(${part} 0${${part}})
    endif()
endforeach()
set(STATCALC_RELEASE_DATE ${release_year}-${release_month}-${release_day})

# The metainfo leaves out the homepage and the screenshots when their address is not set.
set(metainfo_template ${PROJECT_SOURCE_DIR}/targets/linux/data/statcalc.metainfo.xml.in)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo_template})
file(READ ${metainfo_template} metainfo)
string(REGEX REPLACE "/+$" "" STATCALC_SCREENSHOT_BASE_URL "${STATCALC_SCREENSHOT_BASE_URL}")
if(NOT STATCALC_HOMEPAGE_URL)
    string(REGEX REPLACE "\n *<url type=\"homepage\">[^\n]*" "" metainfo "${metainfo}")
endif()
if(NOT STATCALC_SCREENSHOT_BASE_URL)
    string(REGEX REPLACE "\n *<screenshots>.*</screenshots>" "" metainfo "${metainfo}")
endif()
string(CONFIGURE "${metainfo}" metainfo @ONLY)
file(GENERATE OUTPUT ${STATCALC_APP_ID}.metainfo.xml CONTENT "${metainfo}")
install(FILES ${PROJECT_BINARY_DIR}/${STATCALC_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 24 32 48 256)
    install(FILES data/icons/statcalc-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${STATCALC_APP_ID}.png)
endforeach()

# The manual page and Debian's copyright file and changelog mean nothing on Windows.
if(UNIX)
    # The copyright file in Debian's machine-readable format, with the holder
    # (cmake/Copyright.cmake) and the text taken from LICENSE, so that the two always agree.
    file(READ LICENSE license)
    string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n" "" license "${license}")
    string(STRIP "${license}" license)
    string(REPLACE "\n" "\n " license " ${license}")
    string(REPLACE "\n \n" "\n .\n" STATCALC_LICENSE_TEXT "${license}")
    configure_file(targets/linux/data/debian/copyright.in doc/copyright @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

    # The changelog and the manual page go out compressed, as Debian wants them; -n leaves the name
    # and time stamp out, so that the same sources give the same bytes.
    set(compressed_docs)
    foreach(doc targets/linux/data/debian/changelog targets/linux/data/statcalc.1)
        get_filename_component(name ${doc} NAME)
        configure_file(${doc}.in doc/${name} @ONLY)
        add_custom_command(OUTPUT doc/${name}.gz
            COMMAND gzip -9n --keep --force ${name}
            DEPENDS ${PROJECT_BINARY_DIR}/doc/${name}
            WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/doc
            VERBATIM)
        list(APPEND compressed_docs ${PROJECT_BINARY_DIR}/doc/${name}.gz)
    endforeach()
    add_custom_target(statcalc_docs ALL DEPENDS ${compressed_docs})
    # Installing needs them: a build of the program alone (scripts/run) makes them too.
    add_dependencies(statcalc statcalc_docs)
    install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${PROJECT_BINARY_DIR}/doc/statcalc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME statcalc)
set(CPACK_PACKAGE_CONTACT "${STATCALC_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${STATCALC_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stat point allocation calculator for role-playing games")
# Wrapped for an 80-column terminal; CPack puts the summary line above it.
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop calculator with a Korean user interface that tells a player\n\
how to spend stat points on five combat stats (critical rate, critical damage,\n\
ignore defence, damage and boss damage) so that the expected damage of a hit\n\
grows the most, against a boss or against a normal monster.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a font that covers Hangul every label shows as empty boxes; any other one will do too.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-nanum | fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
