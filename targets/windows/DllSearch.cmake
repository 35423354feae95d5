# No DLL from the program's folder. Windows looks for a DLL that an exe imports in the exe's own
# folder first, so a DLL of the same name that lands beside it (a browser's drive-by download in
# Downloads, say) would run inside the program. The exe therefore imports only kernel32.dll and
# msvcrt.dll, which Windows always takes from System32 and which the start-up code needs, and
# loads every other DLL on first use (delay-loading). Its first code, in targets/windows/SystemDllSearch.cpp,
# restricts the search to System32 before anything can call into those DLLs; under Wine it also
# keeps the planted DLL away that Wine's own user32.dll would otherwise import from the exe's
# folder. Every program of the build, the tests too, links it and starts the same way.
#
# The delay-import libraries are made from MinGW-w64's import libraries with dlltool, one per DLL
# that Qt links, and take the place of those import libraries in Qt's link interface.
set(STATCALC_DELAY_LOADED_DLLS
    advapi32 comdlg32 d3d11 dwmapi dxgi gdi32 imm32 mpr netapi32 ole32 oleaut32 shell32 shlwapi
    user32 userenv uxtheme version winmm ws2_32 wtsapi32)

set(mingw_lib_dir /usr/x86_64-w64-mingw32/lib)
set(delay_dir ${PROJECT_BINARY_DIR}/delayload)
file(MAKE_DIRECTORY ${delay_dir})
find_program(STATCALC_NM x86_64-w64-mingw32-nm REQUIRED)
find_program(STATCALC_DLLTOOL x86_64-w64-mingw32-dlltool REQUIRED)
foreach(dll IN LISTS STATCALC_DELAY_LOADED_DLLS)
    set(import_library ${mingw_lib_dir}/lib${dll}.a)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${import_library})
    # The functions of the import library; its data imports cannot be delay-loaded and would
    # stay plain imports, which WindowsExeTest reports.
    execute_process(COMMAND ${STATCALC_NM} --defined-only ${import_library}
        OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[0-9a-f]+ T [A-Za-z0-9_@?$]+" functions "${symbols}")
    list(TRANSFORM functions REPLACE "^[0-9a-f]+ T " "")
    list(SORT functions)
    list(REMOVE_DUPLICATES functions)
    list(JOIN functions "\n" exports)
    file(WRITE ${delay_dir}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${STATCALC_DLLTOOL} --input-def ${delay_dir}/${dll}.def
        --dllname ${dll}.dll --output-delaylib ${delay_dir}/lib${dll}.a
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Every Qt target that names one of those import libraries names the delay-import one instead.
list(JOIN STATCALC_DELAY_LOADED_DLLS "|" dll_pattern)
get_directory_property(imported_targets DIRECTORY ${PROJECT_SOURCE_DIR} IMPORTED_TARGETS)
foreach(target IN LISTS imported_targets)
    get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
    if(libraries)
        string(REGEX REPLACE "${mingw_lib_dir}/lib(${dll_pattern})\\.a" "${delay_dir}/lib\\1.a"
            libraries "${libraries}")
        set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
    endif()
endforeach()
# An object library, since a static one would drop the unreferenced TLS callback.
add_library(statcalc_dll_search OBJECT targets/windows/SystemDllSearch.cpp)
