# Installation as a desktop application, and the Debian package.

install(TARGETS statcalc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(data/statcalc.desktop.in ${STATCALC_APP_ID}.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${STATCALC_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(data/statcalc.metainfo.xml.in ${STATCALC_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${STATCALC_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 24 32 48 256)
    install(FILES data/icons/statcalc-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${STATCALC_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME statcalc)
set(CPACK_PACKAGE_CONTACT "statcalc maintainers <maintainers@statcalc.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stat point allocation calculator for role-playing games")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop calculator with a Korean user interface that tells a player how to spend \
stat points on five combat stats (critical rate, critical damage, ignore defence, damage and \
boss damage) so that the expected damage of a hit grows the most, against a boss or against a \
normal monster.")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n ${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
