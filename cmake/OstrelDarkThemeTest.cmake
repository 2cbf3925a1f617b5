# ostrel_add_dark_theme_test(NAME TARGET LABEL): runs a widget test program on a private Xvfb
# under a dark desktop theme with a 12-point font (scripts/theme/run-under-dark-theme.sh),
# keeping its pictures in the folder's screenshots/; skipped where the theme cannot be had.
function(ostrel_add_dark_theme_test name target label)
    target_link_libraries(${target} PRIVATE ostrel_legibility_check Qt6::Test GTest::gtest)
    add_test(NAME ${name}
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/theme/run-under-dark-theme.sh
            $<TARGET_FILE:${target}>)
    set_tests_properties(${name} PROPERTIES LABELS "${label};theme" TIMEOUT 90
        SKIP_RETURN_CODE 77
        ENVIRONMENT "OSTREL_SCREENSHOTS=${CMAKE_CURRENT_BINARY_DIR}/screenshots")
endfunction()
