# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 and a static Qt built for it
# (targets/windows/build builds one): cmake -DCMAKE_TOOLCHAIN_FILE=targets/windows/Toolchain.cmake
# -DSTATCALC_QT_PREFIX=<the Windows Qt>.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: with the win32 one, std::mutex is missing and Qt Test does not compile.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The compiler checks run this file again and need the Qt location too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STATCALC_QT_PREFIX)
# Qt's package folders follow STATCALC_QT_PREFIX, also in a build folder that found another Qt
# before (an older source version, say): otherwise the exe would stay linked to the Qt that the
# cache names while its licence notice describes the new one.
get_cmake_property(cached_variables CACHE_VARIABLES)
foreach(variable IN LISTS cached_variables)
    if(variable MATCHES "^Qt5[A-Za-z0-9]*_DIR$")
        string(FIND "${${variable}}/" "${STATCALC_QT_PREFIX}/" position)
        if(NOT position EQUAL 0)
            unset(${variable} CACHE)
        endif()
    endif()
endforeach()
# Libraries, headers and CMake packages come from MinGW's sysroot and the Windows Qt only; Qt's
# host tools (moc) are found through its package files.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${STATCALC_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is linked statically, so it needs only Windows' own DLLs; sections per function
# let the linker drop what nothing calls.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--gc-sections")

# ctest runs the cross-built test programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
