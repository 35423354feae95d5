# The Windows packages, both built by the target windows-packages: the portable zip
# statcalc-<version>-win64.zip (a folder with statcalc.exe, LICENSE.txt and licenses/) and the
# installer statcalc-<version>-win64-setup.exe, made with NSIS from targets/windows/data/installer.nsi.in.

install(TARGETS statcalc RUNTIME DESTINATION .)

set(STATCALC_PACKAGE_NAME statcalc-${PROJECT_VERSION}-win64)
set(STATCALC_STAGE_DIR ${PROJECT_BINARY_DIR}/stage/${STATCALC_PACKAGE_NAME})
set(STATCALC_ZIP ${PROJECT_BINARY_DIR}/${STATCALC_PACKAGE_NAME}.zip)
set(STATCALC_INSTALLER ${PROJECT_BINARY_DIR}/${STATCALC_PACKAGE_NAME}-setup.exe)
set(STATCALC_ICON ${PROJECT_SOURCE_DIR}/data/icons/statcalc.ico)

# The installer names every licence file it installs, so its uninstaller removes exactly those.
set(STATCALC_NSIS_INSTALL_LICENCES "")
set(STATCALC_NSIS_DELETE_LICENCES "")
foreach(name IN LISTS STATCALC_LICENCE_FILES)
    string(APPEND STATCALC_NSIS_INSTALL_LICENCES "    File \"\${STAGE}\\licenses\\${name}\"\n")
    string(APPEND STATCALC_NSIS_DELETE_LICENCES "    Delete \"$INSTDIR\\licenses\\${name}\"\n")
endforeach()
configure_file(targets/windows/data/installer.nsi.in installer.nsi @ONLY)

find_program(STATCALC_MAKENSIS makensis REQUIRED)
add_custom_command(OUTPUT ${STATCALC_ZIP} ${STATCALC_INSTALLER}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/stage
    COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${STATCALC_STAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${PROJECT_BINARY_DIR}/stage -DFOLDER=${STATCALC_PACKAGE_NAME}
        -DZIP=${STATCALC_ZIP} -DSOURCE_DATE_EPOCH=${STATCALC_SOURCE_DATE_EPOCH}
        -P ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake
    COMMAND ${STATCALC_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${PROJECT_BINARY_DIR}/installer.nsi
    DEPENDS statcalc ${PROJECT_BINARY_DIR}/installer.nsi ${PROJECT_BINARY_DIR}/licenses/NOTICE.txt
        ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.cmake
    COMMENT "Packing ${STATCALC_PACKAGE_NAME}.zip and ${STATCALC_PACKAGE_NAME}-setup.exe"
    VERBATIM)
add_custom_target(windows-packages ALL DEPENDS ${STATCALC_ZIP} ${STATCALC_INSTALLER})
