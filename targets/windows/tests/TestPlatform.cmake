# How the suites run for Windows (included by tests/CMakeLists.txt): under Wine, in a prefix of
# its own that the fixture "wine" sets up. Wine hands a Windows program no QT_* variable of the
# host's, but each WINEQT_* one as QT_*. Qt Test writes to the debugger channel unless told
# otherwise, and the offscreen platform reads its fonts from one folder.
set(STATCALC_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
set(STATCALC_TEST_ENVIRONMENT WINEPREFIX=${STATCALC_WINE_PREFIX} WINEDEBUG=-all
    WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1
    WINEQT_QPA_FONTDIR=Z:${STATCALC_WINE_PREFIX}/qt-fonts)

# statcalc_platform_test(NAME): only the tests link the offscreen platform, the program has the
# windows one alone; and a suite runs once the prefix is set up and the build's programs start.
function(statcalc_platform_test name)
    qt5_import_plugins(${name} INCLUDE Qt5::QOffscreenIntegrationPlugin)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "wine;started")
endfunction()

# statcalc_run_wine_without_tmpdir(): every test of the current directory runs without TMPDIR,
# whatever the caller's environment: Debian 13's Wine 10 aborts at its start ("free(): invalid
# pointer") whenever TMPDIR is set, as scripts/test sets it.
function(statcalc_run_wine_without_tmpdir)
    get_property(tests DIRECTORY PROPERTY TESTS)
    set_tests_properties(${tests} PROPERTIES ENVIRONMENT_MODIFICATION TMPDIR=unset:)
endfunction()

# statcalc_platform_tests_added(): the common suites run without TMPDIR too.
function(statcalc_platform_tests_added)
    statcalc_run_wine_without_tmpdir()
endfunction()
