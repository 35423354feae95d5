# The copyright line of LICENSE, the one source of who publishes the program:
# STATCALC_COPYRIGHT is the line ("Copyright (c) 2026 statcalc maintainers"),
# STATCALC_COPYRIGHT_HOLDER what follows "(c)" (years and holder, as Debian's copyright file has
# it), STATCALC_PUBLISHER the holder alone (Windows' CompanyName and Publisher).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE STATCALC_COPYRIGHT
    REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
if(NOT STATCALC_COPYRIGHT MATCHES "^Copyright \\(c\\) (([0-9]+[-, ]*)* (.+))$")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) <years> <holder>\"")
endif()
set(STATCALC_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
set(STATCALC_PUBLISHER "${CMAKE_MATCH_3}")
