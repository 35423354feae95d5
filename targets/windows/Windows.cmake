# The Windows build: one statcalc.exe that needs only Windows' own DLLs, with its icon, version
# and manifest resources, and the portable zip and installer that carry it (WindowsPackages).
# Configured through targets/windows/Toolchain.cmake; targets/windows/build does all of it.

# What Task Manager shows for the running program: Korean, as the window ("stat point allocation
# calculator").
set(STATCALC_FILE_DESCRIPTION "${STATCALC_PRODUCT_NAME} 스탯 포인트 분배 계산기")

set(STATCALC_MANIFEST ${PROJECT_BINARY_DIR}/generated/app/statcalc.exe.manifest)
configure_file(targets/windows/statcalc.manifest.in ${STATCALC_MANIFEST} @ONLY)
configure_file(targets/windows/VersionInfo.rc.in generated/app/VersionInfo.rc @ONLY)
target_sources(statcalc PRIVATE ${PROJECT_BINARY_DIR}/generated/app/VersionInfo.rc)
set_property(SOURCE ${PROJECT_BINARY_DIR}/generated/app/VersionInfo.rc APPEND PROPERTY
    OBJECT_DEPENDS ${STATCALC_MANIFEST})
# windres reads the resource scripts as UTF-8 (the Korean product name).
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} --codepage=65001")

# Stripped: the symbols would double the size of the file and help no user.
target_link_options(statcalc PRIVATE -s)

# The suites run under Wine (tests/TestPlatform.cmake); the Windows build's own tests check the exe
# and its packages.
set(STATCALC_PLATFORM_TESTS ${PROJECT_SOURCE_DIR}/targets/windows/tests)

include(targets/windows/DllSearch.cmake)
include(targets/windows/LicenceTable.cmake)
include(targets/windows/ZipAndInstaller.cmake)
