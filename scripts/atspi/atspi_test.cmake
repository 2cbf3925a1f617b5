# add_accessibility_test(<name> <check script> <program target>): a CTest test that reads the
# program's accessible tree through AT-SPI, on a display and an accessibility bus of its own.
function(add_accessibility_test name script target)
    add_test(NAME ${name}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/atspi/run-session.sh /usr/bin/python3
                ${PROJECT_SOURCE_DIR}/scripts/atspi/${script} $<TARGET_FILE:${target}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 180 LABELS accessibility)
endfunction()
