# SPDX-License-Identifier: MIT
# corvane_add_test(<name> SOURCES <files...> [LIBS <libs...>] [TIMEOUT <s>])
#
# Every test runs through tests/isolate.sh: its own temporary HOME,
# XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR, and its own private
# D-Bus session bus, so no test touches the user's files or sees another's
# server. CORVANE_APP_DIR tells the test where the four programs were built.
set(CORVANE_ISOLATE ${CMAKE_SOURCE_DIR}/tests/isolate.sh)

function(corvane_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test corvane_warnings ${T_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND sh ${CORVANE_ISOLATE} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "CORVANE_APP_DIR=${CORVANE_APP_DIR};CORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
