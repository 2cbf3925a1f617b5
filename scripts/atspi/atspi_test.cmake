# add_accessibility_test(<name> <check script> <program target> [arguments...]
#                        [WINDOW_MANAGERS <none|openbox|weston>...]): CTest tests that read the
# program's accessible tree through AT-SPI, and what the Orca screen reader says, on a display and
# an accessibility bus of their own: <name> with no window manager, <name>_openbox under openbox,
# <name>_weston with the program a Wayland client of weston (none and openbox unless told).
function(add_accessibility_test name script target)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "WINDOW_MANAGERS")
    if(NOT arg_WINDOW_MANAGERS)
        set(arg_WINDOW_MANAGERS none openbox)
    endif()
    foreach(wm ${arg_WINDOW_MANAGERS})
        set(test_name ${name})
        if(NOT wm STREQUAL "none")
            set(test_name ${name}_${wm})
        endif()
        add_test(NAME ${test_name}
            COMMAND ${PROJECT_SOURCE_DIR}/scripts/atspi/run-session.sh /usr/bin/python3
                    ${PROJECT_SOURCE_DIR}/scripts/atspi/${script} $<TARGET_FILE:${target}>
                    ${arg_UNPARSED_ARGUMENTS})
        set_tests_properties(${test_name} PROPERTIES TIMEOUT 300 LABELS accessibility
            ENVIRONMENT ATSPI_WINDOW_MANAGER=${wm})
        if(script MATCHES "speech")
            # Orca runs once per user: the tests that start it take turns.
            set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK orca)
        endif()
    endforeach()
endfunction()
