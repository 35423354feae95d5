# The same sources built with the same tools give the same bytes, wherever the clone lies and
# whatever the umask. The folders of the source and of the build are left out of __FILE__ and the
# debug information (which the program's build ID is a hash of); the build folder's map comes last
# so that it wins for a build folder inside the source. Installed folders, also those packed into
# a package, get the usual modes rather than a group-writable umask's (a stricter umask still takes
# away from them: CPack runs under umask 022 for a release, and the zip sets its folders' modes).
# Times come from SOURCE_DATE_EPOCH, which targets/release/build sets to the commit's time and which
# CPack, CMake and the MinGW-w64 linker read themselves. What the build itself stamps (the zips'
# files, the browser build's font) takes STATCALC_SOURCE_DATE_EPOCH, which the entry scripts set to
# the commit's time (commit_time, scripts/lib/project.sh), so that a commit gives the same zip.
add_compile_options(
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
set(STATCALC_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}" CACHE STRING
    "The time of the files in the zips and of the browser build's font, in seconds since the epoch")
if(STATCALC_SOURCE_DATE_EPOCH STREQUAL "")
    set(STATCALC_SOURCE_DATE_EPOCH 0)
endif()
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
